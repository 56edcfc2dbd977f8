/*
 * Turns touches into horizontal movement of an inner node and keeps it moving after the finger
 * lifts. The listener and outside callers feed the same press, move and release handlers, which
 * must come in that order because moves and releases without a press are ignored. During a drag
 * the handlers set the position directly; afterwards step() takes over each frame while settling_
 * is set. The resting range runs from minX() to 0, and only bouncing lets a drag leave it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"

namespace engine {

namespace {
constexpr double kVelocityWindow = 0.1;    // seconds of touch samples behind a flick
constexpr float kInertiaTimeConstant = 0.35f;
constexpr float kBounceTimeConstant = 0.08f;
constexpr float kOverScrollResistance = 0.5f;
constexpr float kStopSpeed = 5.0f;          // points per second
constexpr float kMaxFlickSpeed = 3000.0f;

// Without a Director every sample gets time 0, so the span in handleRelease is 0 and no flick
// results.
double now() { return Director::hasInstance() ? Director::instance().time() : 0.0; }
}  // namespace

ScrollView* ScrollView::create() { return createNode<ScrollView>(); }

ScrollView::ScrollView() {
    inner_ = Node::create();
    // The qualified call attaches inner_ to the view itself; the override would try to add inner_
    // to inner_.
    Node::addChild(inner_, 0, -1);
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // A hidden ancestor hides this view too, so the whole parent chain is checked before the
        // touch is claimed.
        for (const Node* node = this; node; node = node->parent())
            if (!node->isVisible()) return false;
        if (!containsWorldPoint(touch->location)) return false;
        handlePress(*touch);
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch) { handleMove(*touch); };
    listener->onTouchEnded = [this](Touch* touch) { handleRelease(*touch); };
    listener->onTouchCancelled = [this](Touch* touch) { handleRelease(*touch); };
    addTouchListener(listener);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) { inner_->addChild(child, zOrder, tag); }

void ScrollView::setInnerContainerSize(Size size) { inner_->setContentSize(size); }
Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }
void ScrollView::setInnerContainerPosition(Vec2 position) { inner_->setPosition(position); }
Vec2 ScrollView::innerContainerPosition() const { return inner_->position(); }

bool ScrollView::isScrolling() const { return dragging_ || settling_; }

// The leftmost resting x: a 300 wide view over 900 wide content gives -600. Content narrower than
// the view gives 0, which also keeps the clamp bounds in order.
float ScrollView::minX() const {
    return std::min(0.0f, contentSize().width - inner_->contentSize().width);
}

bool ScrollView::containsWorldPoint(Vec2 point) const {
    Vec2 local = convertToNodeSpace(point);
    Size size = contentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(local);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate([this](float dt) { step(dt); }, "scrollViewStep");
}

void ScrollView::onExit() {
    touching_ = dragging_ = settling_ = false;
    Layer::onExit();
}

void ScrollView::handlePress(const Touch& touch) {
    touching_ = true;
    dragging_ = false;
    settling_ = false;
    velocity_ = 0;
    pressX_ = touch.location.x;
    samples_.clear();
    samples_.emplace_back(now(), touch.location.x);
}

void ScrollView::handleMove(const Touch& touch) {
    if (!touching_) return;
    // Once set, the drag lasts until release, even if the finger returns to its start. The strip
    // follows from this move on and does not catch up the threshold distance.
    if (!dragging_ && std::fabs(touch.location.x - pressX_) > kScrollThreshold) dragging_ = true;
    double t = now();
    samples_.emplace_back(t, touch.location.x);
    while (samples_.size() > 2 && t - samples_.front().first > kVelocityWindow) samples_.pop_front();
    if (!dragging_) return;
    float dx = touch.location.x - touch.previousLocation.x;
    float x = inner_->position().x;
    bool outside = x > 0 || x < minX();
    if (outside && bounce_) dx *= kOverScrollResistance;
    x += dx;
    if (!bounce_) x = std::clamp(x, minX(), 0.0f);
    inner_->setPositionX(x);
}

void ScrollView::handleRelease(const Touch& touch) {
    if (!touching_) return;
    // Must run while touching_ is still set. It adds the final sample, so a finger that rested
    // before lifting yields little or no speed.
    handleMove(touch);
    touching_ = false;
    velocity_ = 0;
    if (dragging_ && inertia_ && samples_.size() >= 2) {
        double span = samples_.back().first - samples_.front().first;
        if (span > 0) {
            // Average speed over the kept samples: 30 points in 0.1 s gives 300 points per second.
            velocity_ = static_cast<float>((samples_.back().second - samples_.front().second) / span);
            velocity_ = std::clamp(velocity_, -kMaxFlickSpeed, kMaxFlickSpeed);
        }
    }
    bool wasDragging = dragging_;
    dragging_ = false;
    float x = inner_->position().x;
    // A strip left outside its range settles even at zero speed, so it springs back with inertia
    // off.
    settling_ = wasDragging && (std::fabs(velocity_) > kStopSpeed || x > 0 || x < minX());
}

void ScrollView::step(float dt) {
    if (touching_ || !settling_) return;
    float x = inner_->position().x + velocity_ * dt;
    // Exponential decay makes the slowdown nearly independent of frame rate; a flick at 1000
    // points per second travels about 350 points.
    velocity_ *= std::exp(-dt / kInertiaTimeConstant);
    float bound = std::clamp(x, minX(), 0.0f);
    if (x != bound) {
        if (bounce_) {
            // Over the edge: stop quickly and spring back.
            velocity_ *= std::exp(-dt / kBounceTimeConstant);
            x += (bound - x) * (1 - std::exp(-dt / kBounceTimeConstant));
            // The exponential approach never quite reaches the edge, so the last half point is
            // snapped; the test below needs x inside the range to stop.
            if (std::fabs(bound - x) < 0.5f && std::fabs(velocity_) < kStopSpeed) x = bound;
        } else {
            x = bound;
            velocity_ = 0;
        }
    }
    inner_->setPositionX(x);
    if (std::fabs(velocity_) < kStopSpeed && x == std::clamp(x, minX(), 0.0f)) {
        velocity_ = 0;
        settling_ = false;
    }
}

}  // namespace engine
