/*
 * Tracks one touch from press to release and shows its state by switching and scaling up to three
 * child sprites. The listener set up in the constructor drives it: a began touch sets tracking_,
 * and later moves, ends and cancels are ignored unless it is still set. Each step is also passed
 * to the nearest enclosing scroll view, whose answer decides whether the touch may still click.
 * Changes of look go through setPressed, which works from the pressed and enabled flags.
 */
#include "engine/ui/Button.h"

#include "engine/ui/ScrollView.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* button = createNode<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch) {
        // A hidden ancestor hides the button too, so the whole chain is checked, not just the
        // button's own flag.
        for (const Node* node = this; node; node = node->parent())
            if (!node->isVisible()) return false;
        if (!enabled_ || !hitTest(touch->location)) return false;
        // The callbacks below may remove the button; this reference keeps it alive until the
        // handler returns.
        RefPtr<Button> keep(this);
        tracking_ = true;
        scrolled_ = false;
        setPressed(true);
        // The view hears of the press even though the button takes the touch, so that a drag
        // starting on a button can still scroll.
        if (ScrollView* view = enclosingScrollView()) view->handlePress(*touch);
        if (touchEvent_) touchEvent_(this, TouchEvent::Began);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch) {
        if (!tracking_) return;
        RefPtr<Button> keep(this);
        if (ScrollView* view = enclosingScrollView()) {
            view->handleMove(*touch);
            // Once set, this stays set until the next press, so bringing the finger back onto the
            // button does not make it fire.
            if (view->touchBecameScroll()) scrolled_ = true;
        }
        // Sliding off the button releases the look and sliding back restores it, as long as no
        // scroll began.
        setPressed(!scrolled_ && hitTest(touch->location));
        if (touchEvent_) touchEvent_(this, TouchEvent::Moved);
    };
    listener_->onTouchEnded = [this](Touch* touch) {
        if (!tracking_) return;
        RefPtr<Button> keep(this);
        if (ScrollView* view = enclosingScrollView()) view->handleRelease(*touch);
        // Decided before any callback runs, so a touch callback that disables the button does not
        // stop the click of this release.
        bool fire = !scrolled_ && enabled_ && hitTest(touch->location);
        tracking_ = false;
        setPressed(false);
        // The state is already reset when listeners hear of the end, and the touch callback comes
        // before the click. A release outside, or after a scroll, is reported as Canceled.
        if (touchEvent_) touchEvent_(this, fire ? TouchEvent::Ended : TouchEvent::Canceled);
        if (fire && click_) click_(this);
    };
    listener_->onTouchCancelled = [this](Touch* touch) {
        if (!tracking_) return;
        RefPtr<Button> keep(this);
        if (ScrollView* view = enclosingScrollView()) view->handleRelease(*touch);
        tracking_ = false;
        setPressed(false);
        if (touchEvent_) touchEvent_(this, TouchEvent::Canceled);
    };
    addTouchListener(listener_);
}

// Can be called again to swap pictures. An empty name leaves that slot without a sprite, and the
// other methods test for null.
void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    auto replace = [this](Sprite*& slot, const std::string& file) {
        if (slot) removeChild(slot);
        slot = nullptr;
        if (file.empty()) return;
        slot = Sprite::create(file);
        // A new sprite takes over the button's current colour, opacity and hiding flag, which may
        // have been set before it was loaded.
        slot->setColor(color());
        slot->setOpacity(opacity());
        slot->setHidesWhatIsBelow(hides_);
        addChild(slot);
    };
    normalName_ = normal;
    replace(normal_, normal);
    replace(pressedSprite_, pressed);
    replace(disabledSprite_, disabled);
    // The normal picture alone sets the size, and so the touch area. With 100 by 40 all sprites
    // are centred at (50, 20); without a normal picture the size is zero.
    Size size = normal_ ? normal_->contentSize() : Size{};
    setContentSize(size);
    for (Sprite* sprite : {normal_, pressedSprite_, disabledSprite_})
        if (sprite) sprite->setPosition({size.width / 2, size.height / 2});
    setPressed(pressed_);
}

// The disabled picture wins over the pressed one. Where a picture is missing, the normal one stays
// visible in its place, so a button with one picture still shows a press by growing.
void Button::setPressed(bool pressed) {
    pressed_ = pressed;
    bool greyed = !enabled_ && disabledSprite_;
    bool showPressed = pressed && pressedSprite_ && !greyed;
    if (normal_) normal_->setVisible(!greyed && !showPressed);
    if (pressedSprite_) pressedSprite_->setVisible(showPressed);
    if (disabledSprite_) disabledSprite_->setVisible(greyed);
    // With the default zoom of 0.1 a press scales to 1.1. The disabled sprite is left out of the
    // scaling.
    float scale = pressed && pressedAction_ ? 1.0f + zoom_ : 1.0f;
    for (Sprite* sprite : {normal_, pressedSprite_})
        if (sprite) sprite->setScale(scale);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling during a touch drops it: the later move and end handlers return at once, so no
    // click follows.
    if (!enabled) tracking_ = false;
    setPressed(false);
}

void Button::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

// Hidden pictures are coloured as well, so a later change of state shows the same colour.
void Button::setColor(Color color) {
    Node::setColor(color);
    for (Sprite* sprite : {normal_, pressedSprite_, disabledSprite_})
        if (sprite) sprite->setColor(color);
}

void Button::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Sprite* sprite : {normal_, pressedSprite_, disabledSprite_})
        if (sprite) sprite->setOpacity(opacity);
}

void Button::setHidesWhatIsBelow(bool hides) {
    hides_ = hides;
    for (Sprite* sprite : {normal_, pressedSprite_, disabledSprite_})
        if (sprite) sprite->setHidesWhatIsBelow(hides);
}

bool Button::hitTest(Vec2 location) const {
    Vec2 local = convertToNodeSpace(location);
    Size size = contentSize();
    if (!Rect{0, 0, size.width, size.height}.containsPoint(local)) return false;
    ScrollView* view = enclosingScrollView();
    // Inside a scroll view the point must also lie within the view, so a part scrolled out of
    // sight cannot be pressed.
    return !view || view->containsWorldPoint(location);
}

// Looked up afresh on every call, so the button can be moved to another parent without updating
// anything. With nested views the innermost one is used.
ScrollView* Button::enclosingScrollView() const {
    for (Node* node = parent(); node; node = node->parent())
        if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
    return nullptr;
}

void Button::collectFacts(NodeFacts& facts) const {
    facts.texture = normalName_;
    facts.enabled = enabled_;
}

}  // namespace engine
