#pragma once
// Round dots painted into an off-screen picture. New dots wait in a drawing node until the
// frame's update bakes them into the picture, so a frame draws one picture however many dots
// were ever painted. The tracing scene paints its stencil here, the letter wall its miniatures.

#include <cstddef>

#include "engine/core/Ref.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
}

class DotCanvas : public engine::Node {
  public:
    // Covers `area` of its own space. The picture holds `resolution` of the screen's pixels
    // per point: a canvas shown at scale 0.2 needs no more than 0.2.
    static DotCanvas* create(engine::Rect area, float resolution = 1);

    void paintDot(engine::Vec2 center, float radius, unsigned segments, engine::Color4F color);
    // Draws the waiting dots into the picture (runs by itself every frame while running).
    void bake();

    void onEnter() override;

    engine::Rect area() const { return area_; }
    // Every dot painted so far, baked or waiting.
    size_t dotCount() const { return dotCount_; }
    size_t waitingDots() const { return pending_->shapes().size(); }
    engine::RenderTexture* picture() const { return picture_; }

  private:
    void setUp(engine::Rect area, float resolution);

    engine::Rect area_;
    engine::RenderTexture* picture_ = nullptr;  // child
    engine::RefPtr<engine::DrawNode> pending_;  // not in the tree: drawn only into the picture
    size_t dotCount_ = 0;
};
