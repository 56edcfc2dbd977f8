#pragma once
// The base of every action. Interval actions interpolate t = elapsed / duration in [0, 1];
// instant actions run once when reached. An action runs on one node at a time.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Tolerance for "the elapsed time reached the duration" (sums of 1/60 s are inexact).
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // t in [0, 1]; composite actions call their parts' update directly.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    virtual float duration() const { return 0; }

    Node* target() const { return target_; }
    bool isRunning() const { return running_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    bool running_ = false;
    int tag_ = -1;
};

class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration) : duration_(duration > 0 ? duration : 0) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    float duration_;
    double elapsed_ = 0;
};

class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace engine
