#pragma once
// The automation protocol: one command a line, one JSON answer a line.
//
//   wait S | frames N | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S
//   set bool|int|float KEY VALUE | get KEY | scene | dump | background | foreground | quit
//
// Blank lines, lines starting with '#' and quit get no answer. A line that cannot be parsed gets
// {"ok":false,"error":"..."} and the driver goes on.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/director/Director.h"

namespace headless {

class AutomationDriver {
  public:
    explicit AutomationDriver(engine::Director& director, float frameTime = 1.0f / 60.0f);

    // The answer to one line, or nothing for blank and comment lines.
    std::optional<std::string> execute(const std::string& line);
    bool quitRequested() const { return quit_; }
    // Runs lines from `in` until quit or the end of the input; answers go to `out`.
    void run(std::istream& in, std::ostream& out);
    // Steps one frame of the virtual clock (commands use this).
    void frame();
    // Called after every frame the commands run: the desktop shows it there (the demo).
    void onFrame(std::function<void()> hook) { frameHook_ = std::move(hook); }

  private:
    std::string answerTime() const;
    engine::Director& director_;
    float frameTime_;
    bool quit_ = false;
    std::function<void()> frameHook_;
};

}  // namespace headless
