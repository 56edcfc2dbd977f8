#include "game/activities/tracing/DotCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"

namespace {
// Bakes at most this many dots at once, so that a canvas filled from a long trace record
// never tessellates hundreds of thousands of circles into one buffer.
constexpr size_t kBakeBatch = 2048;
}  // namespace

engine::Size DotCanvas::pixelSizeFor(engine::Rect area, float resolution) {
    // Pixels at the screen's density, as render textures have them.
    float density = engine::Director::instance().pixelsPerPoint();
    return {std::max(1.0f, std::round(area.size.width * resolution * density)),
            std::max(1.0f, std::round(area.size.height * resolution * density))};
}

DotCanvas* DotCanvas::create(engine::Rect area, float resolution) {
    return resume(nullptr, area, resolution, 0);
}

DotCanvas* DotCanvas::resume(engine::Texture* picture, engine::Rect area, float resolution,
                             size_t dots) {
    resolution = std::clamp(resolution, 0.01f, 1.0f);
    engine::Size pixels = pixelSizeFor(area, resolution);
    bool fits = picture && picture->isRenderTarget() &&
                picture->pixelWidth() == int(pixels.width) &&
                picture->pixelHeight() == int(pixels.height);
    auto* canvas = engine::createNode<DotCanvas>();
    canvas->setUp(area, resolution, fits ? picture : nullptr, fits ? dots : 0);
    return canvas;
}

void DotCanvas::setUp(engine::Rect area, float resolution, engine::Texture* reused, size_t dots) {
    area_ = area;
    resolution_ = resolution;
    dotCount_ = dots;
    engine::Renderer& renderer = engine::Director::instance().renderer();
    if (reused) {
        texture_ = engine::RefPtr<engine::Texture>(reused);
    } else {
        engine::Size pixels = pixelSizeFor(area, resolution);
        texture_ = engine::makeRef<engine::Texture>(int(pixels.width), int(pixels.height), true);
        renderer.beginRenderTexture(texture_.get(), pictureArea(), true, {0, 0, 0, 0});
        renderer.endRenderTexture();
        texture_->touch();
    }
    picture_ = engine::Sprite::createWithTexture(texture_.get());
    picture_->setContentSize({area.size.width * resolution, area.size.height * resolution});
    picture_->setFlippedY(true);  // render targets hold their rows bottom up
    picture_->setScale(1 / resolution);
    picture_->setPosition(area.origin.x + area.size.width / 2,
                          area.origin.y + area.size.height / 2);
    addChild(picture_, -1);

    // The waiting dots are in this canvas's space: drawn with the canvas until they are baked,
    // then through canvasToPicture_ into the picture's points.
    pending_ = engine::RefPtr<engine::DrawNode>(engine::DrawNode::create(2));
    canvasToPicture_ = engine::Affine{
        resolution, 0, 0, resolution, -area.origin.x * resolution, -area.origin.y * resolution};
}

void DotCanvas::showOnly(engine::Rect part) {
    float left = std::max(part.origin.x, area_.origin.x);
    float bottom = std::max(part.origin.y, area_.origin.y);
    float right = std::min(part.origin.x + part.size.width, area_.origin.x + area_.size.width);
    float top = std::min(part.origin.y + part.size.height, area_.origin.y + area_.size.height);
    if (right <= left || top <= bottom) {
        picture_->setVisible(false);
        return;
    }
    picture_->setVisible(true);
    // The picture's rows run bottom up (it is flipped), so its fractions count from the bottom.
    picture_->setTextureRegion(
        {{(left - area_.origin.x) / area_.size.width,
          (bottom - area_.origin.y) / area_.size.height},
         {(right - left) / area_.size.width, (top - bottom) / area_.size.height}});
    picture_->setContentSize({(right - left) * resolution_, (top - bottom) * resolution_});
    picture_->setPosition((left + right) / 2, (bottom + top) / 2);
}

void DotCanvas::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate([this](float) { bakeWhenDue(); }, "bake");
}

void DotCanvas::bakeWhenDue() {
    if (pending_->shapes().empty()) return;
    if (++framesWaited_ < kFramesBeforeBake) return;
    // Baking is drawing: with a renderer it is done at the start of this frame's drawing,
    // before the frame's own pass; without one it only lets the dots go.
    engine::Director& director = engine::Director::instance();
    if (!director.renderer().drawsAnything()) {
        bake();
    } else if (!bakeQueued_) {
        bakeQueued_ = true;
        director.beforeNextDrawing([canvas = engine::RefPtr<DotCanvas>(this)] {
            canvas->bakeQueued_ = false;
            canvas->bake();
        });
    }
}

void DotCanvas::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    // After the picture (it is below zero): the newest dots are on top, as baking puts them.
    pending_->visit(renderer, transform);
}

void DotCanvas::paintDot(engine::Vec2 center, float radius, unsigned segments,
                         engine::Color4F color) {
    pending_->drawSolidCircle(center, radius, 0, segments, color);
    ++dotCount_;
    if (pending_->shapes().size() >= kBakeBatch) bake();
}

void DotCanvas::bake() {
    if (pending_->shapes().empty()) return;
    engine::Renderer& renderer = engine::Director::instance().renderer();
    if (renderer.drawsAnything()) {
        renderer.beginRenderTexture(texture_.get(), pictureArea(), false, {});
        pending_->visit(renderer, canvasToPicture_);
        renderer.endRenderTexture();
        texture_->touch();
    }
    pending_->clear();
    framesWaited_ = 0;
}
