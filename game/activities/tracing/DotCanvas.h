#pragma once
// Round dots painted into an off-screen picture. New dots wait in a drawing node, drawn with
// the canvas, until a drawing a few frames later bakes them into the picture, so a frame draws
// one picture and a few dozen dots however many dots were ever painted. The tracing scene paints
// its stencil here, the letter wall its miniatures. The picture is a plain texture, so it can
// outlive its canvas and be painted on again later.

#include <cstddef>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class DotCanvas : public engine::Node {
  public:
    // New dots are drawn as they are for this many frames before they are baked. Drawing into
    // the picture makes the renderer finish that pass before the frame can use the picture;
    // but a finger paints ten dots of 18 points a frame, and drawing six frames of them again
    // every frame cost more (painting frames of a long scribble: 4.5 ms against 3.5 ms).
    static constexpr int kFramesBeforeBake = 2;

    // Covers `area` of its own space with a clear picture. The picture holds `resolution` of
    // the screen's pixels per point: a canvas shown at scale 0.2 needs no more than 0.2.
    static DotCanvas* create(engine::Rect area, float resolution = 1);
    // Goes on painting a picture made earlier by a canvas of the same area and resolution,
    // which holds `dots` dots already. Gives a fresh canvas when the picture does not fit.
    static DotCanvas* resume(engine::Texture* picture, engine::Rect area, float resolution,
                             size_t dots);

    void paintDot(engine::Vec2 center, float radius, unsigned segments, engine::Color4F color);
    // Draws the waiting dots into the picture (runs by itself a few frames after a dot while
    // running; the dots show meanwhile all the same).
    void bake();

    // Shows only `part` of the area (what holds the dots, say), so that a mostly empty
    // picture costs no drawing where it is clear; the picture itself still covers the area.
    void showOnly(engine::Rect part);

    void onEnter() override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;
    void collectFacts(engine::NodeFacts& facts) const override { facts.shapes = dotCount_; }

    engine::Rect area() const { return area_; }
    // Every dot painted so far, baked or waiting (a resumed picture's dots included).
    size_t dotCount() const { return dotCount_; }
    size_t waitingDots() const { return pending_->shapes().size(); }
    engine::Sprite* picture() const { return picture_; }
    engine::Texture* texture() const { return texture_.get(); }

  private:
    static engine::Size pixelSizeFor(engine::Rect area, float resolution);
    void bakeWhenDue();
    void setUp(engine::Rect area, float resolution, engine::Texture* reused, size_t dots);

    // The picture's own points: the area at the picture's resolution.
    engine::Size pictureArea() const {
        return {area_.size.width * resolution_, area_.size.height * resolution_};
    }

    engine::Rect area_;
    float resolution_ = 1;
    engine::RefPtr<engine::Texture> texture_;
    engine::Sprite* picture_ = nullptr;         // child, shows texture_
    engine::RefPtr<engine::DrawNode> pending_;  // not in the tree: drawn by draw() and bake()
    engine::Affine canvasToPicture_;
    int framesWaited_ = 0;     // updates since the oldest waiting dot
    bool bakeQueued_ = false;  // for the start of the next drawing
    size_t dotCount_ = 0;
};
