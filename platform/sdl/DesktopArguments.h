#pragma once
// The desktop runner's command line: --window WxH, --fullscreen, --screenshot T FILE.png,
// --script FILE, --events FILE, --data-dir DIR, --seed N, --assets DIR. A value that does not
// parse is warned about and the default kept; the game still starts.

#include <string>
#include <vector>

#include "platform/sdl/DesktopRunner.h"

namespace desktop {

// Fills `options` from the arguments it knows; the others are returned, in order, for the
// caller (the executable also takes --headless and its own options).
std::vector<std::string> parseArguments(const std::vector<std::string>& arguments,
                                        Options& options);

}  // namespace desktop
