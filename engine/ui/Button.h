#pragma once
// A push button: a picture that grows by its zoom while pressed and fires when the touch
// ends on it. It swallows the touches it takes. Inside a scroll view it hands drags to the
// view and does not fire once the touch became a scroll.

#include <functional>
#include <string>

#include "engine/input/TouchListener.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ScrollView;

class Button : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Canceled };
    using ClickCallback = std::function<void(Button*)>;
    using TouchCallback = std::function<void(Button*, TouchEvent)>;

    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    Button();

    void loadTextures(const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "");
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touchEvent_ = std::move(callback); }

    // The press grows the picture to 1 + zoom of its size.
    void setZoomScale(float zoom) { zoom_ = zoom; }
    float zoomScale() const { return zoom_; }
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    bool isHighlighted() const { return pressed_; }
    const std::string& normalTextureName() const { return normalName_; }

    // Its pictures hide what is below them (see Sprite::setHidesWhatIsBelow).
    void setHidesWhatIsBelow(bool hides);
    void setColor(Color color) override;
    void setOpacity(uint8_t opacity) override;
    void collectFacts(NodeFacts& facts) const override;

private:
    bool hitTest(Vec2 location) const;
    void setPressed(bool pressed);
    ScrollView* enclosingScrollView() const;
    Sprite* normal_ = nullptr;
    Sprite* pressedSprite_ = nullptr;
    Sprite* disabledSprite_ = nullptr;
    std::string normalName_;
    TouchListener* listener_ = nullptr;
    ClickCallback click_;
    TouchCallback touchEvent_;
    float zoom_ = 0.1f;
    bool pressedAction_ = true;
    bool enabled_ = true;
    bool pressed_ = false;
    bool tracking_ = false;
    bool hides_ = false;
    bool scrolled_ = false;  // the touch became a scroll of the enclosing view
};

}  // namespace engine
