/*
 * Draws nodes into an off-screen texture and shows the result through a child sprite. A drawing
 * starts with begin or beginWithClear, takes in nodes through visitNode and finishes with end,
 * which hands output back to the renderer's former target. The drawing_ flag pairs these calls: a
 * second begin does nothing, and neither does a visit or an end without a begin.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentScale.h"
#include "engine/director/Director.h"

namespace engine {

RenderTexture* RenderTexture::create(float width, float height) {
    RenderTexture* node = createNode<RenderTexture>();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize({width, height});
    // Pixels at the screen's density, so the picture is as sharp as the scene around it.
    float density = Director::hasInstance() ? Director::instance().pixelsPerPoint()
                                            : contentScaleFactor();
    // The texture is sized in pixels, the node in points: 100.4 points at density 2 gives
    // lround(200.8) = 201 pixels. A zero size still gets one pixel.
    int pixelWidth = std::max(1, static_cast<int>(std::lround(width * density)));
    int pixelHeight = std::max(1, static_cast<int>(std::lround(height * density)));
    node->texture_ = makeRef<Texture>(pixelWidth, pixelHeight, true);
    node->sprite_ = Sprite::createWithTexture(node->texture_.get());
    node->sprite_->setContentSize({width, height});
    node->sprite_->setFlippedY(true);
    // The sprite's anchor is its middle, so half the size makes it cover this node exactly.
    node->sprite_->setPosition({width / 2, height / 2});
    node->addChild(node->sprite_);
    return node;
}

void RenderTexture::begin() {
    if (drawing_) return;
    drawing_ = true;
    Director::instance().renderer().beginRenderTexture(texture_.get(), contentSize(), false, {});
}

void RenderTexture::beginWithClear(Color4F color) {
    if (drawing_) return;
    drawing_ = true;
    Director::instance().renderer().beginRenderTexture(texture_.get(), contentSize(), true, color);
}

void RenderTexture::visitNode(Node* node) {
    if (!drawing_ || !node) return;
    node->visit(Director::instance().renderer(), Affine::identity());
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    Director::instance().renderer().endRenderTexture();
    texture_->touch();
}

void RenderTexture::clear(Color4F color) {
    beginWithClear(color);
    end();
}

}  // namespace engine
