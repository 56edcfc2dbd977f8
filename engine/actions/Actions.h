/*
 * Offers three kinds of action: intervals that change one property of a node over time, instants
 * that act once, and composites that drive other actions. Only the outermost action is stepped; a
 * composite passes startWithTarget, update and stop on to its parts, whose own elapsed_ and isDone
 * play no role. Composites retain their parts through RefPtr. Progress is reset by
 * startWithTarget, which is what lets Repeat and RepeatForever run the same object again.
 */
#pragma once
// The action library. Every create() returns an autoreleased action for Node::runAction.
// By-actions add their change since the last step (two on one node add up); to-actions take
// their start value when they start.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Math.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    // The t up to which delta_ has already been applied to the node.
    float previousT_ = 0;
};

// Goes in a straight line from wherever the node is at the start. Repeated on its own, it moves
// only in the first round, as later rounds start at end_.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_, end_;
};

// Offset d·t plus a height of h·4·f·(1 − f) upwards with f = frac(t · jumps).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 offsetAt(float t) const;
    Vec2 delta_;
    float height_;
    int jumps_;
    // The offset already added to the node, hop included. Only the difference to the next one is
    // added, so a jump can run alongside a MoveBy.
    Vec2 previousOffset_;
};

// Hands JumpBy an empty delta and keeps the goal in end_, because the way there is known only once
// the action starts. It lands on end_ only if nothing else moves the node meanwhile.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The start values are placeholders until startWithTarget reads the node's scale; each axis is
    // interpolated separately.
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float angle_;
    float previousT_ = 0;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0, end_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t start_ = 255, end_;
};

// Makes a plain FadeTo, so the fade begins at the node's current opacity; a node already at 255
// shows no change.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
// Ends at opacity 0 but leaves the visible flag alone, unlike Hide.
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color{r, g, b});
    }
    TintTo(float duration, Color color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color start_, end_;
};

// Leaves the node untouched; its duration alone holds back the next part of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    using ActionInterval::ActionInterval;
    void update(float) override {}
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    explicit Place(Vec2 position) : position_(position) {}
    void update(float) override;

private:
    Vec2 position_;
};

// Removes its node from the parent when reached.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
};

// Calls back with the node the action runs on.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    // Serves callbacks that need the node; both overloads end up in the same callback_.
    static CallFunc* create(std::function<void(Node*)> callback);
    explicit CallFunc(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}
    void update(float) override;

private:
    std::function<void(Node*)> callback_;
};

// Maps t to t^rate.
class EaseIn : public ActionInterval {
public:
    // Takes an interval, not any action, since easing needs a t that runs over time.
    static EaseIn* create(ActionInterval* inner, float rate);
    EaseIn(ActionInterval* inner, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<ActionInterval> inner_;
    float rate_;
};

// Runs its parts back to back; instant parts run exactly when reached.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<Action*> parts);
    static Sequence* create(const std::vector<Action*>& parts);
    explicit Sequence(const std::vector<Action*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<Action>> parts_;
    // Seconds from the start of the sequence, index for index with parts_ and lengths_; null parts
    // are left out of all three.
    std::vector<double> starts_;
    std::vector<double> lengths_;
    // The part in progress. It equals parts_.size() once all have ended, so it is checked before
    // parts_ is indexed.
    size_t current_ = 0;
    // Whether parts_[current_] has been started; false between two parts, when there is nothing
    // for stop to pass on.
    bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<Action*> parts);
    static Spawn* create(const std::vector<Action*>& parts);
    explicit Spawn(const std::vector<Action*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<Action>> parts_;
    // Set per part once it has had its update(1) and stop; sized by startWithTarget, not by the
    // constructor.
    std::vector<bool> finished_;
};

// Runs its inner action n times, restarting it each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* inner, int times);
    Repeat(Action* inner, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Action> inner_;
    int times_;
    // Rounds fully run since the start; the time they took is subtracted to get the t of the
    // current round.
    int completed_ = 0;
};

// Restarts its inner action for ever; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    explicit RepeatForever(Action* inner) : inner_(inner) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Does nothing, because the rounds are driven by step. Sequence, Spawn and Repeat call only
    // update on their parts, and duration() is 0 here, so this action has to be run on a node
    // directly to have its effect.
    void update(float) override {}
    bool isDone() const override { return false; }

private:
    RefPtr<Action> inner_;
    double elapsed_ = 0;  // inside the current round
};

}  // namespace engine
