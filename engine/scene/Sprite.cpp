#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/assets/TextureCache.h"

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

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_) return;
    Size size = contentSize();
    float u0 = region_.origin.x, u1 = u0 + region_.size.width;
    if (flippedX_) std::swap(u0, u1);
    // v = 0 is the picture's top row, which belongs at the top of the quad.
    float vTop = region_.origin.y, vBottom = vTop + region_.size.height;
    if (flippedY_) std::swap(vTop, vBottom);
    Color c = color();
    uint8_t a = opacity();
    Vertex quad[4] = {
        {{0, 0}, {u0, vBottom}, c.r, c.g, c.b, a},
        {{size.width, 0}, {u1, vBottom}, c.r, c.g, c.b, a},
        {{size.width, size.height}, {u1, vTop}, c.r, c.g, c.b, a},
        {{0, size.height}, {u0, vTop}, c.r, c.g, c.b, a},
    };
    renderer.drawQuads(texture_.get(), quad, 1, transform, blend_);
}

void Sprite::collectFacts(NodeFacts& facts) const { facts.texture = textureName_; }

}  // namespace engine
