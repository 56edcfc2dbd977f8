#include "engine/input/TouchDispatcher.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

void TouchDispatcher::queue(TouchPhase phase, int id, Vec2 location) {
    queue_.push_back({phase, id, location});
}

namespace {
// Nodes with listeners, front-most first: the reverse of draw order.
void collectFrontToBack(Node* node, std::vector<Node*>& out) {
    const auto& children = node->sortedChildren();
    size_t split = 0;
    while (split < children.size() && children[split]->zOrder() < 0) ++split;
    for (size_t i = children.size(); i > split; --i) collectFrontToBack(children[i - 1], out);
    if (!node->touchListeners().empty()) out.push_back(node);
    for (size_t i = split; i > 0; --i) collectFrontToBack(children[i - 1], out);
}
}  // namespace

void TouchDispatcher::dispatch(Scene* scene) {
    std::vector<Queued> events;
    events.swap(queue_);
    for (const Queued& event : events) {
        if (event.phase == TouchPhase::Began) {
            if (active_) continue;  // a second finger
            if (scene) began(scene, event.id, event.location);
            continue;
        }
        if (!active_ || event.id != touch_.id) continue;
        forward(event.phase, event.location);
    }
}

void TouchDispatcher::began(Scene* scene, int id, Vec2 location) {
    active_ = true;
    touch_ = Touch{id, location, location, location};
    claims_.clear();
    std::vector<Node*> nodes;
    collectFrontToBack(scene, nodes);
    std::vector<RefPtr<Node>> kept(nodes.begin(), nodes.end());
    for (Node* node : nodes) {
        auto listeners = node->touchListeners();  // a handler may add or remove listeners
        bool swallowed = false;
        for (const auto& listener : listeners) {
            if (!node->isRunning() || listener->node() != node || !listener->isEnabled()) continue;
            if (!listener->onTouchBegan || !listener->onTouchBegan(&touch_)) continue;
            claims_.push_back({RefPtr<Node>(node), listener});
            if (listener->swallowsTouches()) {
                swallowed = true;
                break;
            }
        }
        if (swallowed) break;
    }
}

void TouchDispatcher::forward(TouchPhase phase, Vec2 location) {
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    auto claims = claims_;
    for (const Claim& claim : claims) {
        if (!claim.node->isRunning() || claim.listener->node() != claim.node.get()) continue;
        const auto& handler = phase == TouchPhase::Moved       ? claim.listener->onTouchMoved
                              : phase == TouchPhase::Cancelled ? claim.listener->onTouchCancelled
                                                               : claim.listener->onTouchEnded;
        if (handler) handler(&touch_);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        active_ = false;
        claims_.clear();
    }
}

void TouchDispatcher::cancelActive() {
    if (active_) forward(TouchPhase::Cancelled, touch_.location);
    active_ = false;
    claims_.clear();
}

}  // namespace engine
