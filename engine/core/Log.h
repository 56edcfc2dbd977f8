#pragma once
// The game's own log lines go to stdout; engine warnings go to stderr, one line each.

#include <string>

namespace engine {

// printf-style formatting into a std::string ("res/word_%i.mp3").
std::string stringf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line of the game's log (stdout and a "log" event).
void logGame(const std::string& text);

// One warning line on stderr (and a "warning" event).
void warn(const std::string& text);

// Warns only the first time `key` is seen in this process (for example a missing file name).
void warnOnce(const std::string& key, const std::string& text);

// Test support: forget which keys have been warned about.
void resetWarnings();

}  // namespace engine
