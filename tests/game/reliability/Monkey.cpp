/*
 * Turns a stream of seeded random numbers into touches queued on the director, with frames run in
 * between through the step callback. Each turn of play() draws one gesture, and the gesture looks
 * for its buttons or pictures in whatever scene is running at that moment, so play carries on
 * across scene changes. Taps, drags and choices draw from one generator, which random() also
 * shares with callers, so one extra draw anywhere changes every gesture after it.
 */
#include "Monkey.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"

namespace reliability {

namespace {

// The hub's capitals switch sits this high above the visible bottom, centred.
constexpr float kCapsSwitchRise = 25;
// Back and music buttons stand this far inside the top corners.
constexpr float kCornerInset = 20;

// One hidden ancestor is enough to hide a node, so the walk goes up to the root.
bool shownInScene(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

// The middle is taken in the node's own space and then converted: an 80 x 40 node is touched at
// its local (40, 20).
engine::Vec2 centreInScene(const engine::Node* node) {
    engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// A hidden node cuts off its whole branch, since its children are not shown either.
void collect(engine::Node* node, std::vector<engine::Node*>& buttons,
             std::vector<engine::Node*>& pictures) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        if (item->isEnabled()) buttons.push_back(node);
        // Returns for disabled items as well, so sprites inside a menu item are not collected as
        // pictures to drag.
        return;
    }
    if (auto* button = dynamic_cast<engine::Button*>(node)) {
        if (button->isEnabled()) buttons.push_back(node);
        return;
    }
    // A sprite of no width offers nothing to grab, but its children are still searched.
    if (dynamic_cast<engine::Sprite*>(node) && node->contentSize().width > 0)
        pictures.push_back(node);
    for (engine::Node* child : node->children())
        collect(child, buttons, pictures);
}

}  // namespace

// The step has to advance the director's time, or play() would never end.
Monkey::Monkey(engine::Director& director, uint32_t seed, std::function<void()> step)
    : director_(director), random_(seed), step_(std::move(step)) {}

double Monkey::uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

void Monkey::frames(int count) {
    for (int i = 0; i < count; ++i)
        step_();
}

engine::Vec2 Monkey::anywhere() {
    engine::Vec2 origin = director_.visibleOrigin();
    engine::Size visible = director_.visibleSize();
    // A little beyond the edges too: fingers slip off the screen.
    return {float(origin.x + uniform(-10, visible.width + 10)),
            float(origin.y + uniform(-10, visible.height + 10))};
}

// The finger stays down for 1 to 6 frames. The last frame lets the release be handled before the
// next gesture begins.
void Monkey::tapAt(engine::Vec2 at) {
    director_.queueTouch(engine::TouchPhase::Began, at);
    frames(1 + int(random_() % 6));
    director_.queueTouch(engine::TouchPhase::Ended, at);
    frames(1);
}

void Monkey::dragFrom(engine::Vec2 from, engine::Vec2 to, int moves) {
    director_.queueTouch(engine::TouchPhase::Began, from);
    frames(1);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves f is 0.25, 0.5, 0.75 and 1, so the finger has already reached the target
        // when it is lifted there.
        float f = float(i) / float(moves);
        director_.queueTouch(engine::TouchPhase::Moved, from + (to - from) * f);
        frames(1);
    }
    director_.queueTouch(engine::TouchPhase::Ended, to);
    frames(1);
}

// The pointer is good only until frames run again, as a step may replace the scene. Callers
// therefore work out the centre before they touch anything.
engine::Node* Monkey::pickInScene(bool picture) {
    engine::Scene* scene = director_.runningScene();
    if (!scene) return nullptr;
    std::vector<engine::Node*> buttons, pictures;
    collect(scene, buttons, pictures);
    std::vector<engine::Node*>& nodes = picture ? pictures : buttons;
    // Also keeps the modulo below from dividing by zero.
    if (nodes.empty()) return nullptr;
    return nodes[random_() % nodes.size()];
}

// False means that nothing was touched and no frame ran, so the caller can make another gesture
// instead.
bool Monkey::tapSomeButton() {
    engine::Node* button = pickInScene(false);
    if (!button) return false;
    tapAt(centreInScene(button));
    return true;
}

bool Monkey::dragSomePicture() {
    engine::Node* picture = pickInScene(true);
    if (!picture || !shownInScene(picture)) return false;
    dragFrom(centreInScene(picture), anywhere(), 2 + int(random_() % 60));
    return true;
}

std::string Monkey::gesture() {
    engine::Vec2 origin = director_.visibleOrigin();
    engine::Size visible = director_.visibleSize();
    // The thresholds are cumulative percentages: 28 for a tap anywhere, 24 for a button, 20 for a
    // drag, 3 each for back, music, capitals and background, 6 for two fingers and the last 10 for
    // a rest.
    unsigned roll = random_() % 100;
    if (roll < 28) {
        tapAt(anywhere());
        return "tap";
    }
    if (roll < 52) {
        if (tapSomeButton()) return "button";
        tapAt(anywhere());
        return "tap";
    }
    if (roll < 72) {
        if (!dragSomePicture()) dragFrom(anywhere(), anywhere(), 2 + int(random_() % 60));
        return "drag";
    }
    if (roll < 75) {
        // The y axis points up, so the top corner is the height less the inset: 300 above the
        // origin on a screen 320 high.
        tapAt({origin.x + kCornerInset, origin.y + visible.height - kCornerInset});
        return "back";
    }
    if (roll < 78) {
        tapAt({origin.x + visible.width - kCornerInset, origin.y + visible.height - kCornerInset});
        return "music";
    }
    if (roll < 81) {
        tapAt({origin.x + visible.width / 2, origin.y + kCapsSwitchRise});
        return "capitals";
    }
    if (roll < 84) {
        // Nothing runs while the app is away, however long it stays there.
        director_.pause();
        // Half the time a finger lands during the pause. The release after resuming is sent either
        // way, so the scene can also meet an end without a beginning.
        if (random_() % 2) director_.queueTouch(engine::TouchPhase::Began, anywhere());
        frames(1 + int(random_() % 30));
        director_.resume();
        director_.queueTouch(engine::TouchPhase::Ended, anywhere());
        frames(1);
        return "background";
    }
    if (roll < 90) {
        // A finger left down while another taps: the second is ignored.
        director_.queueTouch(engine::TouchPhase::Began, anywhere());
        frames(2);
        tapAt(anywhere());
        director_.queueTouch(engine::TouchPhase::Ended, anywhere());
        frames(1);
        return "two fingers";
    }
    // Gives 12 to 179 frames.
    frames(int(uniform(0.2, 3.0) * 60));
    return "rest";
}

// A gesture is never cut short, so play can run past the asked time by the rest of its last one.
void Monkey::play(double seconds) {
    double until = director_.time() + seconds;
    while (director_.time() < until)
        gesture();
}

}  // namespace reliability
