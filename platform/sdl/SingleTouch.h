#pragma once
// Mouse and touch screens become the engine's single touch: the first pointer to go down owns
// it until it goes up; any other finger (or the mouse while a finger is down) is ignored.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace desktop {

class SingleTouch {
  public:
    // A pointer: the mouse, or a finger of a touch device.
    struct Pointer {
        int64_t device = 0;
        int64_t finger = 0;
        bool operator==(const Pointer&) const = default;
    };
    struct Event {
        engine::TouchPhase phase;
        engine::Vec2 location;
    };

    std::optional<Event> down(Pointer pointer, engine::Vec2 location);
    std::optional<Event> move(Pointer pointer, engine::Vec2 location);
    std::optional<Event> up(Pointer pointer, engine::Vec2 location);
    // The window lost the pointer (focus lost, minimised): the touch ends where it last was.
    std::optional<Event> cancel();
    bool isDown() const { return owner_.has_value(); }

  private:
    std::optional<Pointer> owner_;
    engine::Vec2 last_;
};

}  // namespace desktop
