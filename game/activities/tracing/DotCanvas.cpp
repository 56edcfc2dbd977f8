#include "game/activities/tracing/DotCanvas.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/RenderTexture.h"

namespace {
// Bakes at most this many dots at once, so that a canvas filled from a long trace record
// never tessellates hundreds of thousands of circles into one buffer.
constexpr size_t kBakeBatch = 2048;
}  // namespace

DotCanvas* DotCanvas::create(engine::Rect area, float resolution) {
    auto* canvas = engine::createNode<DotCanvas>();
    canvas->setUp(area, resolution);
    return canvas;
}

void DotCanvas::setUp(engine::Rect area, float resolution) {
    area_ = area;
    resolution = std::clamp(resolution, 0.01f, 1.0f);
    picture_ =
        engine::RenderTexture::create(area.size.width * resolution, area.size.height * resolution);
    picture_->setScale(1 / resolution);
    picture_->setPosition(area.origin.x + area.size.width / 2,
                          area.origin.y + area.size.height / 2);
    picture_->clear({0, 0, 0, 0});
    addChild(picture_);

    // The picture draws the waiting node with that node's own transform: it maps this
    // canvas's space onto the picture's pixels.
    pending_ = engine::RefPtr<engine::DrawNode>(engine::DrawNode::create(2));
    pending_->setPosition(-area.origin.x * resolution, -area.origin.y * resolution);
    pending_->setScale(resolution);
}

void DotCanvas::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate([this](float) { bake(); }, "bake");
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
        picture_->begin();
        picture_->visitNode(pending_.get());
        picture_->end();
    }
    pending_->clear();
}
