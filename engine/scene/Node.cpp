#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Renderer.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {
std::atomic<int> liveNodes{0};
uint64_t nextSerial = 1;
uint64_t nextArrival = 1;
}  // namespace

int Node::liveCount() { return liveNodes.load(); }

Node* Node::create() { return createNode<Node>(); }

Node::Node() : serial_(nextSerial++) { ++liveNodes; }

Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    --liveNodes;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        warn("addChild: the node already has a parent; it is moved");
        child->retain();
        child->parent_->detachChild(child, true);
        child->release();
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    child->markTransformDirty();
    children_.push_back(child);
    sortDirty_ = true;
    if (running_) child->onEnter();
    onChildrenChanged();
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    detachChild(child, true);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    // Detach from a copy: an exiting child may remove a sibling.
    std::vector<Node*> copy = children_;
    for (Node* child : copy) child->retain();
    for (Node* child : copy) {
        if (child->parent_ == this) detachChild(child, true);
        child->release();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    (void)cleanup;
    if (child->running_) child->onExit();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // an exit handler already removed it
    children_.erase(it);
    sortDirty_ = true;
    child->parent_ = nullptr;
    onChildrenChanged();
    child->release();
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    sortDirty_ = true;
}

void Node::setLocalZOrder(int zOrder) {
    if (parent_) parent_->reorderChild(this, zOrder);
    else zOrder_ = zOrder;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

const std::vector<Node*>& Node::sortedChildren() {
    if (sortDirty_ || sorted_.size() != children_.size()) {
        sorted_ = children_;
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
            if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
            return a->arrival_ < b->arrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

Affine Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // Clockwise rotation on screen with y up is a negative mathematical angle.
        float radians = -degreesToRadians(rotation_);
        float cosine = std::cos(radians), sine = std::sin(radians);
        Vec2 anchor{anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
        Affine t;
        t.a = cosine * scaleX_;
        t.b = sine * scaleX_;
        t.c = -sine * scaleY_;
        t.d = cosine * scaleY_;
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    running_ = true;
    activatePending();
    // Children may add or remove siblings while entering; walk a retained copy.
    std::vector<Node*> copy = children_;
    for (Node* child : copy) child->retain();
    for (Node* child : copy) {
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    std::vector<Node*> copy = children_;
    for (Node* child : copy) child->retain();
    for (Node* child : copy) {
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
    running_ = false;
    cancelRunning();
}

void Node::activatePending() {
    if (!Director::hasInstance()) return;
    Director& director = Director::instance();
    std::vector<PendingTimer> timers;
    timers.swap(pendingTimers_);
    for (auto& timer : timers) {
        timerEntries_.push_back(director.scheduler().add(this, timer.key, std::move(timer.callback),
                                                         timer.interval, timer.repeat,
                                                         timer.perFrame));
    }
    std::vector<RefPtr<Action>> actions;
    actions.swap(pendingActions_);
    for (auto& action : actions) {
        actionEntries_.push_back(director.actionManager().add(this, action.get()));
    }
}

void Node::cancelRunning() {
    pendingActions_.clear();
    pendingTimers_.clear();
    if (!Director::hasInstance()) return;
    Director& director = Director::instance();
    auto actions = std::move(actionEntries_);
    actionEntries_.clear();
    for (ActionEntry* entry : actions) director.actionManager().cancel(entry);
    auto timers = std::move(timerEntries_);
    timerEntries_.clear();
    for (TimerEntry* entry : timers) director.scheduler().cancel(entry);
}

// ---------------------------------------------------------------- timers

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    unschedule(key);
    if (running_) {
        timerEntries_.push_back(
            Director::instance().scheduler().add(this, key, std::move(callback), delay, false, false));
    } else {
        pendingTimers_.push_back({key, std::move(callback), delay, false, false});
    }
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    unschedule(key);
    bool perFrame = interval <= 0;
    if (running_) {
        timerEntries_.push_back(Director::instance().scheduler().add(this, key, std::move(callback),
                                                                     interval, true, perFrame));
    } else {
        pendingTimers_.push_back({key, std::move(callback), interval, true, perFrame});
    }
}

void Node::scheduleUpdate(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, key);
}

void Node::unschedule(const std::string& key) {
    std::erase_if(pendingTimers_, [&](const PendingTimer& t) { return t.key == key; });
    for (auto it = timerEntries_.begin(); it != timerEntries_.end(); ++it) {
        if ((*it)->key == key) {
            TimerEntry* entry = *it;
            timerEntries_.erase(it);
            Director::instance().scheduler().cancel(entry);
            return;
        }
    }
}

void Node::unscheduleAllCallbacks() {
    pendingTimers_.clear();
    auto timers = std::move(timerEntries_);
    timerEntries_.clear();
    for (TimerEntry* entry : timers) Director::instance().scheduler().cancel(entry);
}

bool Node::isScheduled(const std::string& key) const {
    for (const auto& t : pendingTimers_)
        if (t.key == key) return true;
    for (const TimerEntry* entry : timerEntries_)
        if (entry->key == key) return true;
    return false;
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    if (running_) {
        actionEntries_.push_back(Director::instance().actionManager().add(this, action));
    } else {
        pendingActions_.emplace_back(action);
    }
    return action;
}

void Node::stopAllActions() {
    pendingActions_.clear();
    auto actions = std::move(actionEntries_);
    actionEntries_.clear();
    for (ActionEntry* entry : actions) Director::instance().actionManager().cancel(entry);
}

void Node::stopAction(Action* action) {
    std::erase_if(pendingActions_, [&](const RefPtr<Action>& a) { return a.get() == action; });
    for (auto it = actionEntries_.begin(); it != actionEntries_.end(); ++it) {
        if ((*it)->action.get() == action) {
            ActionEntry* entry = *it;
            actionEntries_.erase(it);
            Director::instance().actionManager().cancel(entry);
            return;
        }
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) stopAction(action);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : pendingActions_)
        if (a->tag() == tag) return a.get();
    for (const ActionEntry* entry : actionEntries_)
        if (entry->action->tag() == tag) return entry->action.get();
    return nullptr;
}

int Node::numberOfRunningActions() const {
    return static_cast<int>(pendingActions_.size() + actionEntries_.size());
}

// ---------------------------------------------------------------- touch

void Node::addTouchListener(TouchListener* listener) {
    if (!listener) return;
    listener->attach(this);
    touchListeners_.emplace_back(listener);
}

void Node::removeTouchListener(TouchListener* listener) {
    for (auto it = touchListeners_.begin(); it != touchListeners_.end(); ++it) {
        if (it->get() == listener) {
            listener->detach();
            touchListeners_.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!visible_) return;
    Affine transform = parentTransform * nodeToParentTransform();
    const auto& children = sortedChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.size(); ++i) children[i]->visit(renderer, transform);
}

void Node::draw(Renderer& renderer, const Affine& transform) {
    (void)renderer;
    (void)transform;
}

}  // namespace engine
