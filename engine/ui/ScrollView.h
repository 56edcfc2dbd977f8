#pragma once
// A horizontal scroll view. Children go into its inner container, which drags move; a
// release continues with inertia and decelerates, and over-scroll bounces back. It is
// scrolling while dragged or still moving.

#include <deque>

#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal };
    // A drag shorter than this stays a tap (points).
    static constexpr float kScrollThreshold = 8.0f;

    static ScrollView* create();
    ScrollView();

    void setDirection(Direction direction) { direction_ = direction; }
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    Node* innerContainer() const { return inner_; }
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const;
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    void setScrollBarEnabled(bool) {}
    bool isScrolling() const;

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void onEnter() override;
    void onExit() override;

    // Touches that began on a child widget (a button) are handed here.
    void handlePress(const Touch& touch);
    void handleMove(const Touch& touch);
    void handleRelease(const Touch& touch);
    bool touchBecameScroll() const { return dragging_; }
    // Whether a point (world space) lies inside the view's own rectangle.
    bool containsWorldPoint(Vec2 point) const;

private:
    float minX() const;
    void step(float dt);
    Node* inner_ = nullptr;
    Direction direction_ = Direction::Horizontal;
    bool bounce_ = true;
    bool inertia_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    float pressX_ = 0;
    float velocity_ = 0;
    std::deque<std::pair<double, float>> samples_;  // time, x of the touch
    bool settling_ = false;
};

}  // namespace engine
