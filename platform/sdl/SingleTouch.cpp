#include "platform/sdl/SingleTouch.h"

namespace desktop {

std::optional<SingleTouch::Event> SingleTouch::down(Pointer pointer, engine::Vec2 location) {
    if (owner_) return std::nullopt;
    owner_ = pointer;
    last_ = location;
    return Event{engine::TouchPhase::Began, location};
}

std::optional<SingleTouch::Event> SingleTouch::move(Pointer pointer, engine::Vec2 location) {
    if (!owner_ || !(*owner_ == pointer)) return std::nullopt;
    last_ = location;
    return Event{engine::TouchPhase::Moved, location};
}

std::optional<SingleTouch::Event> SingleTouch::up(Pointer pointer, engine::Vec2 location) {
    if (!owner_ || !(*owner_ == pointer)) return std::nullopt;
    owner_.reset();
    last_ = location;
    return Event{engine::TouchPhase::Ended, location};
}

std::optional<SingleTouch::Event> SingleTouch::cancel() {
    if (!owner_) return std::nullopt;
    owner_.reset();
    return Event{engine::TouchPhase::Cancelled, last_};
}

}  // namespace desktop
