#pragma once
// A renderer that draws nothing but counts what it is handed, on screen and into render
// textures, frame by frame: what a real renderer would have to upload and draw.

#include <cstddef>

#include "engine/scene/Renderer.h"

namespace tracingtest {

class CountingRenderer : public engine::Renderer {
  public:
    struct Counts {
        size_t screenVertices = 0;   // vertices drawn to the screen (quads count 4)
        size_t textureVertices = 0;  // vertices drawn into render textures
        size_t textureDraws = 0;     // render texture passes
    };

    void beginFrame(const engine::Rect&) override { frame = {}; }
    void drawQuads(engine::Texture*, const engine::Vertex*, size_t quadCount, const engine::Affine&,
                   engine::BlendFunc) override {
        add(quadCount * 4);
    }
    void drawTriangles(const engine::Vertex*, size_t vertexCount, const engine::Affine&,
                       engine::BlendFunc) override {
        add(vertexCount);
    }
    void drawText(const engine::TextRun& run, const engine::Affine&, engine::Color,
                  uint8_t) override {
        add(run.count * 4);
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void beginRenderTexture(engine::Texture*, engine::Size, bool, engine::Color4F) override {
        ++depth_;
        ++frame.textureDraws;
        ++total.textureDraws;
    }
    void endRenderTexture() override { --depth_; }

    Counts frame;  // since the last frame began (render texture work between frames included)
    Counts total;

  private:
    void add(size_t vertices) {
        (depth_ > 0 ? frame.textureVertices : frame.screenVertices) += vertices;
        (depth_ > 0 ? total.textureVertices : total.screenVertices) += vertices;
    }
    int depth_ = 0;
};

}  // namespace tracingtest
