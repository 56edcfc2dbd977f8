#pragma once
// Reading one line of the automation protocol into a command, without running anything.
// The driver runs what this returns; the fuzz target feeds it arbitrary bytes.

#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/settings/Settings.h"

namespace headless {

struct Command {
    enum class Kind {
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Tap,
        Drag,
        Set,
        Get,
        Scene,
        Dump,
        Background,
        Foreground,
        Quit
    };
    Kind kind = Kind::Scene;
    int frames = 0;       // wait, frames: frames to run; drag: frames of moves (at least 1)
    engine::Vec2 from{};  // down, move, up, tap, drag
    engine::Vec2 to{};    // drag
    std::string key;      // set, get
    engine::Settings::Value value;  // set
};

struct CommandError {
    std::string message;
};

// Nothing (blank line or comment), a command, or why the line is not one.
using ParsedLine = std::variant<std::monostate, Command, CommandError>;

// frameTime turns the seconds of wait and drag into frames of the virtual clock.
ParsedLine parseCommand(const std::string& line, float frameTime);

}  // namespace headless
