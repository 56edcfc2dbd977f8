/*
 * Draws a textured quad and, for a sprite marked as hiding what is below, keeps the director
 * informed while the sprite is in the running scene. Before the frame tellWhatItHides announces
 * the covered area, and draw later reports that the sprite's turn has come. Both take their
 * corners from quad, so what is announced matches what is painted as long as the sprite does not
 * change in between.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"

namespace engine {

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = createNode<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = createNode<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
    // A tree torn down without exiting must not leave the director a sprite to ask.
    if (hides_ && Director::hasInstance()) Director::instance().removeOccluder(this);
}

void Sprite::setTexture(const std::string& file) {
    textureName_ = file;
    texture_ = TextureCache::shared().get(file);
    region_ = {{0, 0}, {1, 1}};
    setContentSize(texture_ ? texture_->contentSize() : Size{});
}

void Sprite::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    region_ = {{0, 0}, {1, 1}};
    textureName_ = texture ? texture->name() : std::string();
    setContentSize(texture ? texture->contentSize() : Size{});
}

void Sprite::quad(Vertex corners[4]) const {
    Size size = contentSize();
    float u0 = region_.origin.x, u1 = u0 + region_.size.width;
    // Swapping the coordinates mirrors the picture while the corners stay put: a region starting
    // at 0.25 with width 0.5 runs from 0.25 to 0.75, and flipped from 0.75 to 0.25.
    if (flippedX_) std::swap(u0, u1);
    // v = 0 is the picture's top row, which belongs at the top of the quad.
    float vTop = region_.origin.y, vBottom = vTop + region_.size.height;
    if (flippedY_) std::swap(vTop, vBottom);
    Color c = color();
    uint8_t a = opacity();
    corners[0] = {{0, 0}, {u0, vBottom}, c.r, c.g, c.b, a};
    corners[1] = {{size.width, 0}, {u1, vBottom}, c.r, c.g, c.b, a};
    corners[2] = {{size.width, size.height}, {u1, vTop}, c.r, c.g, c.b, a};
    corners[3] = {{0, size.height}, {u0, vTop}, c.r, c.g, c.b, a};
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_) return;
    // Reported ahead of the sprite's own quad, which must not be left out as something the picture
    // covers.
    if (hides_) renderer.occluderDrawn(this);
    Vertex corners[4];
    quad(corners);
    renderer.drawQuads(texture_.get(), corners, 1, transform, blend_);
}

void Sprite::setHidesWhatIsBelow(bool hides) {
    if (hides == hides_) return;
    hides_ = hides;
    // Outside the running scene only the flag changes; onEnter registers the sprite later.
    if (!isRunning() || !Director::hasInstance()) return;
    if (hides)
        Director::instance().addOccluder(this);
    else
        Director::instance().removeOccluder(this);
}

void Sprite::onEnter() {
    Node::onEnter();
    if (hides_ && Director::hasInstance()) Director::instance().addOccluder(this);
}

void Sprite::onExit() {
    if (hides_ && Director::hasInstance()) Director::instance().removeOccluder(this);
    Node::onExit();
}

void Sprite::tellWhatItHides(Renderer& renderer, const Node* scene) const {
    // Reduced opacity or another blend would let what is below show through, so nothing may be
    // left out then.
    if (!texture_ || opacity() != 255 || !(blend_ == BlendFunc::premultiplied())) return;
    // Drawn only when it and everything above it are shown; a clipping node above it may cut
    // it or use it as a stencil, which draws nothing on screen.
    const Node* top = this;
    for (const Node* node = this; node; node = node->parent()) {
        if (!node->isVisible() || (node != this && dynamic_cast<const ClippingNode*>(node))) return;
        top = node;
    }
    // The topmost ancestor must be the scene being drawn; a sprite in another tree will not be
    // painted in this frame.
    if (top != scene) return;
    Vertex corners[4];
    quad(corners);
    renderer.addOccluder(this, texture_.get(), corners, nodeToWorldTransform());
}

void Sprite::collectFacts(NodeFacts& facts) const { facts.texture = textureName_; }

}  // namespace engine
