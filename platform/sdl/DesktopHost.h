#pragma once
// The platform around the game on a computer: addresses open in the system's browser through
// xdg-open, started with an argument vector (never a shell); the host application's calls
// (the rating prompt) only print a line, as there is no store app here.

#include <string>

#include "engine/host/Host.h"

namespace desktop {

// Whether an address may be handed to the system's handler: a scheme of letters, digits, '+',
// '-' or '.', then ':', and no spaces or control characters (nothing a handler could take for
// an option or a second argument).
bool isOpenableAddress(const std::string& address);

class DesktopHost : public engine::Host {
  public:
    bool openUrl(const std::string& address) override;
    bool callStatic(const std::string& method, const std::string& signature) override;
};

}  // namespace desktop
