/*
 * Moves, scales, turns, fades, tints, shows or hides a node as a function of t, and combines such
 * actions into longer ones. A start records what the action needs from the node or clears its
 * progress; update then works on target_, so it must come after a start. Sequence, Spawn and
 * Repeat turn t back into seconds with duration_ and hand each part its own t. A part's update may
 * run a callback that stops the whole tree, so these three check running_ before they go on.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// The new action has no lasting owner yet: an ActionEntry or a composite's RefPtr has to retain it
// before the autorelease takes effect.
template <class T, class... Args>
T* made(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// ---------------------------------------------------------------- move and jump

MoveBy* MoveBy::create(float duration, Vec2 delta) { return made<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A rerun must count from 0 again; a leftover 1 would make the first update move the node
    // backwards.
    previousT_ = 0;
}

void MoveBy::update(float t) {
    // Adds only the share of delta_ since the last update: with a delta of 100, going from t 0.25
    // to 0.5 moves the node by 25.
    target_->setPosition(target_->position() + delta_ * (t - previousT_));
    previousT_ = t;
}

MoveTo* MoveTo::create(float duration, Vec2 position) { return made<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    // Writes an absolute position, so whatever else moved the node since the start is overwritten.
    target_->setPosition({lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return made<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousOffset_ = {};
}

Vec2 JumpBy::offsetAt(float t) const {
    // With 2 jumps, t 0.25 gives f 0.5 and the full height_, and t 0.5 gives f 0, the touchdown in
    // between. At t 1 the fraction is 0 again, so no height is left over.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    return {delta_.x * t, delta_.y * t + height_ * 4 * f * (1 - f)};
}

void JumpBy::update(float t) {
    Vec2 offset = offsetAt(t);
    target_->setPosition(target_->position() + (offset - previousOffset_));
    previousOffset_ = offset;
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return made<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Worked out anew on each start from where the node stands then. JumpBy::update reads delta_,
    // so it has to be set before the first update.
    delta_ = end_ - target->position();
}

// ---------------------------------------------------------------- scale, rotate, fade, tint

ScaleTo* ScaleTo::create(float duration, float scale) {
    return made<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return made<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return made<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousT_ = 0;
}

void RotateBy::update(float t) {
    target_->setRotation(target_->rotation() + angle_ * (t - previousT_));
    previousT_ = t;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return made<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

// Interpolates plain degrees without looking for the shorter way round: from 350 to 10 the node
// turns back through 340.
void RotateTo::update(float t) { target_->setRotation(lerp(start_, end_, t)); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return made<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    // Rounds rather than truncates: halfway from 255 to 0 is 127.5, which becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(start_, end_, t))));
}

TintTo* TintTo::create(float duration, Color color) { return made<TintTo>(duration, color); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
    };
    target_->setColor({channel(start_.r, end_.r), channel(start_.g, end_.g),
                       channel(start_.b, end_.b)});
}

DelayTime* DelayTime::create(float duration) { return made<DelayTime>(duration); }

// ---------------------------------------------------------------- instants

Show* Show::create() { return made<Show>(); }
void Show::update(float) { target_->setVisible(true); }

Hide* Hide::create() { return made<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }

Place* Place::create(Vec2 position) { return made<Place>(position); }
void Place::update(float) { target_->setPosition(position_); }

RemoveSelf* RemoveSelf::create() { return made<RemoveSelf>(); }
// The ActionEntry holds the node until the sweep, so target_ outlives this step even if the parent
// had the last other reference.
void RemoveSelf::update(float) { target_->removeFromParent(); }

CallFunc* CallFunc::create(std::function<void()> callback) {
    // Wrapped to ignore the node, so that the class stores a single form of callback.
    return made<CallFunc>([callback = std::move(callback)](Node*) { callback(); });
}
CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    return made<CallFunc>(std::move(callback));
}
void CallFunc::update(float) {
    if (callback_) callback_(target_);
}

// ---------------------------------------------------------------- ease

EaseIn* EaseIn::create(ActionInterval* inner, float rate) { return made<EaseIn>(inner, rate); }

// Takes over the inner action's duration because only the ease itself is stepped; a null inner
// gives 0, and the ease is over after its first step.
EaseIn::EaseIn(ActionInterval* inner, float rate)
    : ActionInterval(inner ? inner->duration() : 0), inner_(inner), rate_(rate) {}

void EaseIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseIn::stop() {
    // An inner composite needs its own stop, or its parts would stay marked as running.
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

void EaseIn::update(float t) {
    // A rate of 2 turns t 0.5 into 0.25. With a positive rate 0 and 1 map to themselves, so the
    // end value is still reached.
    if (inner_) inner_->update(std::pow(t, rate_));
}

// ---------------------------------------------------------------- sequence

namespace {
// Skips null parts just as the constructor does, so that the total agrees with starts_ and
// lengths_.
float totalDuration(const std::vector<Action*>& parts) {
    double total = 0;
    for (Action* part : parts)
        if (part) total += part->duration();
    return static_cast<float>(total);
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<Action*> parts) {
    return made<Sequence>(std::vector<Action*>(parts));
}
Sequence* Sequence::create(const std::vector<Action*>& parts) { return made<Sequence>(parts); }

// Lays the parts out on one time line: lengths 0.5, 0 and 1 give starts 0, 0.5 and 0.5 and a
// duration of 1.5.
Sequence::Sequence(const std::vector<Action*>& parts) : ActionInterval(totalDuration(parts)) {
    double start = 0;
    for (Action* part : parts) {
        if (!part) continue;
        parts_.emplace_back(part);
        starts_.push_back(start);
        lengths_.push_back(part->duration());
        start += part->duration();
    }
}

// Starts no part yet. Each is started by update when it is reached, so a to-action reads the value
// its predecessor left on the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < parts_.size() && currentStarted_ && parts_[current_]->isRunning())
        parts_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * duration_;
    // Loops because one long step can pass several parts. With lengths 0.5, 0 and 1, a now of 0.6
    // completes the first, runs the instant and gives the third t 0.1.
    while (current_ < parts_.size() && running_) {
        Action* part = parts_[current_].get();
        double start = starts_[current_];
        double length = lengths_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        // At t 1 the remaining parts are completed whatever their computed ends, since duration_
        // is a float and may be rounded below the sum kept in starts_.
        if (t >= 1 || now + kTimeEpsilon >= start + length) {
            part->update(1);
            // The part's callback may have stopped this sequence (stopAllActions).
            if (!running_) return;
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        part->update(static_cast<float>(length > 0 ? (now - start) / length : 1.0));
        break;
    }
}

// ---------------------------------------------------------------- spawn

namespace {
float longestDuration(const std::vector<Action*>& parts) {
    float longest = 0;
    for (Action* part : parts)
        if (part) longest = std::max(longest, part->duration());
    return longest;
}
}  // namespace

Spawn* Spawn::create(std::initializer_list<Action*> parts) {
    return made<Spawn>(std::vector<Action*>(parts));
}
Spawn* Spawn::create(const std::vector<Action*>& parts) { return made<Spawn>(parts); }

Spawn::Spawn(const std::vector<Action*>& parts) : ActionInterval(longestDuration(parts)) {
    for (Action* part : parts)
        if (part) parts_.emplace_back(part);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One fresh slot per part; stop and update index finished_, so neither may come before a
    // start.
    finished_.assign(parts_.size(), false);
    // The parts are started together, before any update changes the node, so none sees another's
    // progress.
    for (auto& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i] && parts_[i]->isRunning()) parts_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < parts_.size() && running_; ++i) {
        if (finished_[i]) continue;
        double length = parts_[i]->duration();
        // A part without length is done at once, which keeps the division below away from zero.
        // With parts of 0.5 and 2 seconds, a now of 1 gives the first t 1 and the second t 0.5.
        bool done = t >= 1 || now + kTimeEpsilon >= length;
        parts_[i]->update(done ? 1.0f : static_cast<float>(now / length));
        if (done && running_) {
            parts_[i]->stop();
            // Keeps an instant from running again, and an ended to-action from writing to the
            // node, while longer parts go on.
            finished_[i] = true;
        }
    }
}

// ---------------------------------------------------------------- repeat

Repeat* Repeat::create(Action* inner, int times) { return made<Repeat>(inner, times); }

// Negative times count as 0; the inner action is then never started and the duration is 0.
Repeat::Repeat(Action* inner, int times)
    : ActionInterval(inner ? inner->duration() * std::max(times, 0) : 0),
      inner_(inner),
      times_(std::max(times, 0)) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!inner_) return;
    double length = inner_->duration();
    double now = static_cast<double>(t) * duration_;
    int reached = times_;
    // An inner action without length skips the division, and its rounds all run in this one
    // update. With a length of 0.5 and 3 times, t 0.8 is 1.2 seconds, so 2 rounds are reached.
    if (length > 0 && t < 1)
        reached = std::min(times_, static_cast<int>(std::floor((now + kTimeEpsilon) / length)));
    while (completed_ < reached) {
        inner_->update(1);
        if (!running_) return;
        inner_->stop();
        ++completed_;
        // No restart after the last round, so the inner action stays stopped and its end values
        // stand.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    // The unfinished round gets the time past the completed ones: 1.2 seconds after 2 rounds of
    // 0.5 gives t 0.4.
    if (completed_ < times_ && length > 0)
        inner_->update(static_cast<float>((now - completed_ * length) / length));
}

RepeatForever* RepeatForever::create(Action* inner) { return made<RepeatForever>(inner); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    Action::stop();
}

// Works from its own clock, as an endless action has no overall t to share out.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    double length = inner_->duration();
    if (length <= 0) {
        // An instant inner action runs once per frame.
        inner_->update(1);
        if (!running_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    int guard = 0;
    // The time past a round's end carries into the next, so rounds do not drift: with a length of
    // 0.5, an elapsed 0.52 ends one round and leaves 0.02, which is t 0.04. The guard limits a
    // step to 1000 rounds when the length is tiny.
    while (elapsed_ + kTimeEpsilon >= length && guard++ < 1000) {
        inner_->update(1);
        if (!running_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        elapsed_ -= length;
    }
    // A round may end up to kTimeEpsilon early, which leaves a tiny negative rest; without this t
    // would drop below 0.
    if (elapsed_ < 0) elapsed_ = 0;
    inner_->update(static_cast<float>(elapsed_ / length));
}

}  // namespace engine
