// Frame time of the GLES renderer at 1280 × 720 (offscreen, vsync off), median and 99th
// percentile over 600 frames, for two scenes, each against a bare loop that draws the same
// triangles with as few GL calls as possible. The ratio is the renderer's overhead.
//
//   sprites: 1,000 tinted sprites of one picture, each moving every frame;
//   tracing: a clipping node whose drawing-node stencil holds 5,000 circles, over a picture.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/ContentScale.h"
#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/sdl/GlFunctions.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlWindow.h"

namespace {

using desktop::gl;

// Window size in pixels. The bare loops project 480 by 270 points onto it, so one point is 1280 /
// 480 = 720 / 270, about 2.67 pixels, on both axes.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 600;
constexpr int kSprites = 1000;
// With 16 segments each, the circles make 80,000 triangles, or 240,000 vertices when none are
// shared.
constexpr int kCircles = 5000;
constexpr int kCircleSegments = 16;

// Both figures are milliseconds per frame.
struct Timing {
    double median = 0, p99 = 0;
};

// Times `frame` (which must end with glFinish) over kFrames frames after a warm-up.
Timing measure(const std::function<void(int)>& frame) {
    // These frames go untimed, so that one-off work such as first uploads does not land in the
    // percentiles. State the callback keeps, such as sprite positions, carries on into the timed
    // frames.
    for (int i = 0; i < 30; ++i)
        frame(i);
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame(i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    // With 600 sorted times the median is entry 300, the upper of the two middle ones, and the
    // 99th percentile is entry 594, which leaves five slower frames above it.
    return {ms[ms.size() / 2], ms[size_t(double(ms.size()) * 0.99)]};
}

// Opaque white, so that a sprite's tint is the colour that reaches the screen.
engine::RefPtr<engine::Texture> whiteSquare() {
    auto texture = engine::makeRef<engine::Texture>("bench-square", 64, 64);
    texture->adoptPixels(std::vector<uint8_t>(64 * 64 * 4, 255));
    return texture;
}

// A position in points and a velocity in points per frame, not per second.
struct SpritePlace {
    float x, y, vx, vy;
};

// Fixed formulas rather than random numbers, so the renderer and the bare loop start from the same
// places. Sprite 13 starts at x = 481 % 480 = 1 and y = 689 % 320 = 49. Each one moves 1.5 points
// a frame, in the direction of i radians.
std::vector<SpritePlace> spritePlaces() {
    std::vector<SpritePlace> places;
    for (int i = 0; i < kSprites; ++i)
        places.push_back({float((i * 37) % 480), float((i * 53) % 320), std::cos(float(i)) * 1.5f,
                          std::sin(float(i)) * 1.5f});
    return places;
}

// The position is not clamped at an edge: a sprite at 479.5 moving by 1 goes to 480.5, has its
// velocity reversed there, and is back at 479.5 a frame later.
void move(SpritePlace& p) {
    p.x += p.vx;
    p.y += p.vy;
    if (p.x < 0 || p.x > 480) p.vx = -p.vx;
    if (p.y < 0 || p.y > 320) p.vy = -p.vy;
}

// ---- the engine's way

Timing runScene(engine::Director& director, engine::Scene* scene, int& drawCalls) {
    director.replaceScene(scene);
    Timing timing = measure([&](int) {
        director.step(1.0f / 60);
        // Waits for the drawing to complete, so the time covers the GPU's work and not just the
        // issuing of commands.
        gl.Finish();
    });
    // The cast holds because main hands the director a GlRenderer. The count is that of the last
    // timed frame.
    drawCalls = static_cast<desktop::GlRenderer&>(director.renderer()).drawCallsLastFrame();
    return timing;
}

Timing spritesThroughRenderer(engine::Director& director, int& drawCalls) {
    auto texture = whiteSquare();
    auto* scene = engine::Scene::create();
    std::vector<engine::Sprite*> sprites;
    std::vector<SpritePlace> places = spritePlaces();
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = engine::Sprite::createWithTexture(texture.get());
        // Red wraps at 256 (sprite 37 gives 259, stored as 3) and green runs from 255 down to 56.
        // BareLoop::sprites repeats these formulas and has to change with them.
        sprite->setColor({uint8_t(i * 7), uint8_t(255 - i % 200), 180});
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    // Moving the sprites in the scene's update puts that work inside the timed step, as the bare
    // loop has it inside its timed frame.
    scene->scheduleUpdate([&](float) {
        for (int i = 0; i < kSprites; ++i) {
            move(places[size_t(i)]);
            sprites[size_t(i)]->setPosition({places[size_t(i)].x, places[size_t(i)].y});
        }
    });
    return runScene(director, scene, drawCalls);
}

Timing tracingThroughRenderer(engine::Director& director, int& drawCalls) {
    auto texture = whiteSquare();
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({250, 240, 200}, 255, 480, 320));
    auto* stencil = engine::DrawNode::create();
    // Centres lie within 40 to 439 across and 40 to 279 up; circle 100 is at (340, 140).
    // BareLoop::tracing uses the same places, radius and segment count.
    for (int i = 0; i < kCircles; ++i)
        stencil->drawSolidCircle({float((i * 7) % 400 + 40), float((i * 13) % 240 + 40)}, 6, 0,
                                 kCircleSegments, {1, 1, 1, 1});
    auto* clip = engine::ClippingNode::create(stencil);
    auto* letter = engine::Sprite::createWithTexture(texture.get());
    letter->setPosition({240, 160});
    // Dividing by the content width makes the square 400 points wide whatever the content scale,
    // which matches the bare quad from 40 to 440.
    letter->setScale(400 / letter->contentSize().width);
    letter->setColor({51, 204, 51});
    clip->addChild(letter);
    scene->addChild(clip);
    return runScene(director, scene, drawCalls);
}

// ---- the bare loops: one program, one buffer each, vertices written straight into it

struct BareVertex {
    // The layout is fixed by the attribute offsets in BareLoop's constructor: position at byte 0,
    // texture coordinates at 8, colour at 16, 20 bytes in all.
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// The constructor sets the program, buffers, vertex layout and blending once, and both methods
// rely on these staying bound: they upload with BufferData without binding a buffer again. Each
// method uploads its own indices first, as the two share one index buffer.
class BareLoop {
  public:
    BareLoop() : program_(false) {
        gl.GenBuffers(1, &vertices_);
        gl.GenBuffers(1, &indices_);
        gl.GenTextures(1, &texture_);
        gl.BindTexture(GL_TEXTURE_2D, texture_);
        std::vector<uint8_t> white(64 * 64 * 4, 255);
        // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
        // the texture would be incomplete and not sampled.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      white.data());
        gl.UseProgram(program_.id());
        // Read as scale and offset, these map x from 0 to 480 and y from 25 to 295 onto -1 to 1:
        // the middle 270 points of a 320-point height.
        program_.setProjection(2.0f / 480, 2.0f / 270, -1, -1 - 25 * 2.0f / 270);
        // Must come before the attribute pointers, since each of those records the array buffer
        // bound at the time of the call.
        gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        auto stride = GLsizei(sizeof(BareVertex));
        gl.VertexAttribPointer(desktop::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.VertexAttribPointer(desktop::kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(8));
        // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
        gl.VertexAttribPointer(desktop::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<const void*>(16));
        gl.Enable(GL_BLEND);
        // Blending for premultiplied colours. The vertices here all have alpha 255, so their
        // colours need no multiplying.
        gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.Viewport(0, 0, kWidth, kHeight);
    }
    // Needs the GL context still current; main declares the window before the loop, so the window
    // is destroyed after it.
    ~BareLoop() {
        gl.DeleteBuffers(1, &vertices_);
        gl.DeleteBuffers(1, &indices_);
        gl.DeleteTextures(1, &texture_);
    }

    Timing sprites() {
        std::vector<SpritePlace> places = spritePlaces();
        std::vector<uint16_t> quadIndices;
        for (int q = 0; q < kSprites; ++q) {
            // The highest index is 999 * 4 + 3 = 3999. Sixteen-bit indices would run out past
            // 16,384 quads.
            auto b = uint16_t(q * 4);
            quadIndices.insert(quadIndices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b,
                                                   uint16_t(b + 2), uint16_t(b + 3)});
        }
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * 2),
                      quadIndices.data(), GL_STATIC_DRAW);
        std::vector<BareVertex> quads(size_t(kSprites) * 4);
        // Half a sprite's side in points: 64 pixels at 2048 / 480 pixels a point are 15 points, so
        // 7.5. It must follow the content scale set in main.
        const float half = 64 * 480.0f / 2048 / 2;
        return measure([&](int) {
            gl.Clear(GL_COLOR_BUFFER_BIT);
            for (int i = 0; i < kSprites; ++i) {
                SpritePlace& p = places[size_t(i)];
                move(p);
                uint8_t r = uint8_t(i * 7), g = uint8_t(255 - i % 200), b = 180;
                BareVertex* v = &quads[size_t(i) * 4];
                // The lower corners take v = 1, because the first row of the uploaded picture is
                // its top.
                v[0] = {p.x - half, p.y - half, 0, 1, r, g, b, 255};
                v[1] = {p.x + half, p.y - half, 1, 1, r, g, b, 255};
                v[2] = {p.x + half, p.y + half, 1, 0, r, g, b, 255};
                v[3] = {p.x - half, p.y + half, 0, 0, r, g, b, 255};
            }
            // Replaces the whole buffer, 80,000 bytes, which lets the driver supply new storage
            // instead of waiting for a draw still using the old one.
            gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(BareVertex)),
                          quads.data(), GL_STREAM_DRAW);
            gl.DrawElements(GL_TRIANGLES, GLsizei(quadIndices.size()), GL_UNSIGNED_SHORT, nullptr);
            gl.Finish();
        });
    }

    // The stencil's triangles are made once (as the drawing node keeps them) and drawn
    // every frame; then one quad through the stencil.
    Timing tracing() {
        std::vector<BareVertex> circles;
        for (int i = 0; i < kCircles; ++i) {
            float cx = float((i * 7) % 400 + 40), cy = float((i * 13) % 240 + 40);
            for (int s = 0; s < kCircleSegments; ++s) {
                // Each segment is a separate triangle from the centre to two points on the rim;
                // segment 4 starts at a quarter turn.
                float a0 = 2 * 3.14159265f * float(s) / kCircleSegments;
                float a1 = 2 * 3.14159265f * float(s + 1) / kCircleSegments;
                circles.push_back({cx, cy, 0, 0, 255, 255, 255, 255});
                circles.push_back(
                    {cx + 6 * std::cos(a0), cy + 6 * std::sin(a0), 0, 0, 255, 255, 255, 255});
                circles.push_back(
                    {cx + 6 * std::cos(a1), cy + 6 * std::sin(a1), 0, 0, 255, 255, 255, 255});
            }
        }
        std::vector<BareVertex> quad = {{40, -40, 0, 1, 51, 204, 51, 255},
                                        {440, -40, 1, 1, 51, 204, 51, 255},
                                        {440, 360, 1, 0, 51, 204, 51, 255},
                                        {40, 360, 0, 0, 51, 204, 51, 255}};
        std::vector<BareVertex> background = {{0, 0, 0, 0, 250, 240, 200, 255},
                                              {480, 0, 0, 0, 250, 240, 200, 255},
                                              {480, 320, 0, 0, 250, 240, 200, 255},
                                              {0, 320, 0, 0, 250, 240, 200, 255}};
        GLuint white = 0;
        gl.GenTextures(1, &white);
        gl.BindTexture(GL_TEXTURE_2D, white);
        const uint8_t pixel[4] = {255, 255, 255, 255};
        // A single pixel is a complete mipmap chain by itself, so this texture works with the
        // default filters.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // Serves both the background and the letter quad: the indices pick from whichever four
        // vertices were uploaded last.
        const uint16_t fan[6] = {0, 1, 2, 0, 2, 3};
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof fan, fan, GL_STATIC_DRAW);
        Timing timing = measure([&](int) {
            // The stencil mask also limits glClear, so it must be open before the stencil is
            // cleared.
            gl.StencilMask(0xFF);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            // The previous frame left the test on, passing only where the stencil is 1; over a
            // freshly cleared stencil the background would not appear.
            gl.Disable(GL_STENCIL_TEST);
            gl.BindTexture(GL_TEXTURE_2D, white);
            gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(background.size() * sizeof(BareVertex)),
                          background.data(), GL_STREAM_DRAW);
            gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
            gl.Enable(GL_STENCIL_TEST);
            // The circles go into the stencil alone. Every fragment passes and writes 1, so
            // overlapping circles leave the same value as one.
            gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            gl.StencilFunc(GL_ALWAYS, 1, 1);
            gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(circles.size() * sizeof(BareVertex)),
                          circles.data(), GL_STREAM_DRAW);
            // Drawn without indices, as 240,000 vertices are more than sixteen-bit indices can
            // address.
            gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(circles.size()));
            // Colour writing has to be back on for the letter, and for the next frame's clear,
            // which obeys this mask too.
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Only pixels a circle covered pass now, and the stencil is left unchanged.
            gl.StencilFunc(GL_EQUAL, 1, 1);
            gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            gl.BindTexture(GL_TEXTURE_2D, texture_);
            gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(quad.size() * sizeof(BareVertex)),
                          quad.data(), GL_STREAM_DRAW);
            gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
            gl.Finish();
        });
        // The context outlives this object, so the test must not stay on for whatever draws next.
        gl.Disable(GL_STENCIL_TEST);
        gl.DeleteTextures(1, &white);
        return timing;
    }

  private:
    desktop::GlProgram program_;
    GLuint vertices_ = 0, indices_ = 0, texture_ = 0;
};

// A ratio above 1 means the renderer is slower: 3 ms against 2 ms prints 1.50. The p99 ratio
// divides the two percentiles; it is not a percentile of per-frame ratios.
void report(const char* name, Timing engineTiming, Timing bare, int drawCalls) {
    std::printf(
        "%-8s renderer median %6.2f ms  p99 %6.2f ms | bare median %6.2f ms  p99 %6.2f ms"
        " | ratio median %.2f  p99 %.2f | draw calls %d\n",
        name, engineTiming.median, engineTiming.p99, bare.median, bare.p99,
        engineTiming.median / bare.median, engineTiming.p99 / bare.p99, drawCalls);
}

}  // namespace

int main() {
    desktop::GlWindow window(desktop::GlWindow::Settings::offscreen(kWidth, kHeight));
    if (!window.valid()) {
        std::printf("render_bench: skipped (%s)\n", window.error().c_str());
        // Returns success, so a machine that cannot open the window counts as skipped, not failed.
        return 0;
    }
    std::printf("render_bench: %d x %d, %s, %d frames\n", kWidth, kHeight,
                reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)), kFrames);
    // Two rounds, each a fresh renderer and a fresh bare loop (they share the context's
    // state); the better round of each counts, which keeps other work on the machine out.
    Timing spritesEngine{1e9, 1e9}, tracingEngine{1e9, 1e9}, spritesBare{1e9, 1e9},
        tracingBare{1e9, 1e9};
    // Overwritten in each round, so the report shows the second round's counts even when the first
    // had the better time.
    int spriteCalls = 0, tracingCalls = 0;
    // The median alone decides, and the p99 comes along from the same round, so the reported p99
    // may not be the lower of the two.
    auto keepBetter = [](Timing& best, Timing now) {
        if (now.median < best.median) best = now;
    };
    for (int round = 0; round < 2; ++round) {
        {
            auto renderer = std::make_unique<desktop::GlRenderer>();
            // Has to precede the move into services, which leaves this pointer empty.
            renderer->setWindowSize(kWidth, kHeight);
            engine::Director::Services services;
            services.renderer = std::move(renderer);
            engine::Director director(std::move(services));
            director.setScreenSize({kWidth, kHeight});
            engine::setContentScaleFactor(2048.0f / 480.0f);
            keepBetter(spritesEngine, spritesThroughRenderer(director, spriteCalls));
            keepBetter(tracingEngine, tracingThroughRenderer(director, tracingCalls));
        }
        // Made after the block above has destroyed the director and its renderer, so the bare loop
        // sets up the shared context with no renderer alive.
        BareLoop bare;
        keepBetter(spritesBare, bare.sprites());
        keepBetter(tracingBare, bare.tracing());
    }
    report("sprites", spritesEngine, spritesBare, spriteCalls);
    report("tracing", tracingEngine, tracingBare, tracingCalls);
    return 0;
}
