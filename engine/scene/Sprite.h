#pragma once
// A picture on screen. A missing picture gives an empty 0 × 0 sprite (the file is warned
// about once), because the game never checks.

#include <string>

#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* create();
    static Sprite* createWithTexture(Texture* texture);
    Sprite();
    ~Sprite() override;

    // Replaces the picture; the content size follows it.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // The resource name the picture was made from ("" for run-time textures).
    const std::string& textureName() const { return textureName_; }

    // Shows only this part of the picture, in picture fractions from its top-left corner
    // ({0, 0, 1, 1} is all of it); the content size is the caller's to match. A new picture
    // is shown whole again.
    void setTextureRegion(Rect region) { region_ = region; }
    Rect textureRegion() const { return region_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    // A big, mostly opaque picture (a board over the scene) whose drawing lets the renderer
    // leave out what it covers. Only for a sprite drawn into the scene as it is, not inside a
    // clipping node.
    void setHidesWhatIsBelow(bool hides);
    bool hidesWhatIsBelow() const { return hides_; }
    // Tells the renderer, before the frame, what this sprite will cover in it, when it will be
    // drawn whole over it in `scene`'s frame: shown, opaque, with no clipping node above it.
    void tellWhatItHides(Renderer& renderer, const Node* scene) const;

    void draw(Renderer& renderer, const Affine& transform) override;
    void collectFacts(NodeFacts& facts) const override;
    void onEnter() override;
    void onExit() override;

private:
    // The sprite's quad in its own space, as it is drawn.
    void quad(Vertex corners[4]) const;

    RefPtr<Texture> texture_;
    std::string textureName_;
    Rect region_{{0, 0}, {1, 1}};
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool hides_ = false;
};

}  // namespace engine
