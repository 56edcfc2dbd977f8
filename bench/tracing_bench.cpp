// The tracing scene's frame cost while a child scribbles (after 10 s and after 300 s: the
// ratio must stay near 1), and the expert scene with a letter wall of 1,000 and 200,000
// recorded dots: creating the scene, showing the wall (the first wall of a run draws every dot
// into its miniature, a later one only the new dots; after scribbling, the letter's own dots
// were painted as the finger moved), and a frame with the wall up.
//
// Frames are drawn by a renderer that copies every vertex it is handed into a batch buffer, as
// a batching GPU renderer does before its upload, so a scene that hands over more vertices
// costs more here too. For comparison, "unbakedStencil" draws the same dots from a plain
// drawing node every frame, which is what the stencil would cost without its baked picture.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "game/activities/tracing/DotCanvas.h"
#include "game/activities/tracing/Tracing.h"
#include "game/app/AppDelegate.h"
#include "game/app/SettingsKeys.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class BatchingRenderer : public engine::Renderer {
  public:
    void beginFrame(const engine::Rect&) override { batch_.clear(); }
    void drawQuads(engine::Texture*, const engine::Vertex* vertices, size_t quadCount,
                   const engine::Affine& transform, engine::BlendFunc) override {
        submit(vertices, quadCount * 4, transform);
    }
    void drawTriangles(const engine::Vertex* vertices, size_t count,
                       const engine::Affine& transform, engine::BlendFunc) override {
        submit(vertices, count, transform);
    }
    void drawText(const engine::TextRun&, const engine::Affine&, engine::Color, uint8_t) override {}
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void beginRenderTexture(engine::Texture*, engine::Size, bool, engine::Color4F) override {}
    void endRenderTexture() override { batch_.clear(); }
    size_t batched() const { return batch_.size(); }

  private:
    void submit(const engine::Vertex* vertices, size_t count, const engine::Affine& t) {
        for (size_t i = 0; i < count; ++i) {
            engine::Vertex v = vertices[i];
            v.position = t.apply(v.position);
            batch_.push_back(v);
        }
    }
    std::vector<engine::Vertex> batch_;
};

std::unique_ptr<engine::Director> makeDirector() {
    engine::Resources::shared().setRoot(LP_ASSET_DIR);
    engine::TextureCache::shared().clear();
    engine::Random::shared().seed(1);
    engine::Director::Services services;
    services.renderer = std::make_unique<BatchingRenderer>();
    auto director = std::make_unique<engine::Director>(std::move(services));
    director->setScreenSize({1920, 1080});
    AppDelegate::configureDisplay(*director);
    return director;
}

void setMode(engine::Director& director, bool expert, int letter) {
    engine::Settings& settings = director.settings();
    settings.setBool(keys::kInfiniteMode, true);
    settings.setBool(keys::kTraceBoard, expert);
    settings.setBool(keys::kIsCaps, true);
    settings.setInt(keys::kWhichLetter, letter);
}

// A finger going round and round on the letter, one move a frame.
class Scribbler {
  public:
    explicit Scribbler(engine::Vec2 center) : center_(center) {}
    engine::Vec2 next() {
        ++step_;
        float angle = float(step_ % 90) * 0.0698f;
        return center_ + engine::Vec2{std::cos(angle) * 30, std::sin(angle) * 30};
    }
    engine::Vec2 center() const { return center_; }

  private:
    engine::Vec2 center_;
    int step_ = 0;
};

// Twenty frames for the scene to settle, then a finger down on the first circle scribbling for
// the given frames; returns the finger, still down, to scribble on with.
Scribbler scribbleOn(engine::Director& director, Tracing* scene, int frames) {
    for (int i = 0; i < 20; ++i)
        director.step(kFrame);
    engine::Vec2 start = scene->remainingCircles().front()->position();
    director.queueTouch(engine::TouchPhase::Began, start);
    director.step(kFrame);
    Scribbler finger(start);
    for (int i = 0; i < frames; ++i) {
        director.queueTouch(engine::TouchPhase::Moved, finger.next());
        director.step(kFrame);
    }
    return finger;
}

void scribbleFrame(benchmark::State& state) {
    const double seconds = double(state.range(0));
    Tracing::clearBoardPoints();
    auto director = makeDirector();
    setMode(*director, false, 15);
    auto* scene = Tracing::createScene();
    director->runWithScene(scene);
    Scribbler finger = scribbleOn(*director, scene, int(seconds * 60));
    for (auto _ : state) {
        director->queueTouch(engine::TouchPhase::Moved, finger.next());
        director->step(kFrame);
    }
    state.counters["dots"] = double(scene->stencil()->dotCount());
    Tracing::clearBoardPoints();
}

// What a stencil without its baked picture would cost: every dot drawn every frame.
void unbakedStencil(benchmark::State& state) {
    const double seconds = double(state.range(0));
    auto director = makeDirector();
    auto* scene = engine::Scene::create();
    auto* stencil = engine::DrawNode::create(2);
    scene->addChild(stencil);
    director->runWithScene(scene);
    Scribbler finger({240, 145});
    auto paintMove = [&] {
        engine::Vec2 to = finger.next();
        for (int k = 1; k <= 10; ++k)
            stencil->drawSolidCircle(to, 18, 0, 32, {0, 1, 0, 1});
    };
    for (int i = 0; i < int(seconds * 60); ++i)
        paintMove();
    director->step(kFrame);
    for (auto _ : state) {
        paintMove();
        director->step(kFrame);
    }
    state.counters["dots"] = double(stencil->shapes().size());
}

void fillRecord(size_t dots) {
    Tracing::clearBoardPoints();
    for (size_t i = 0; i < dots; ++i)
        Tracing::boardPoints[i % 26].push_back({float(i % 210), float((i / 7) % 210)});
}

void expertSceneCreation(benchmark::State& state) {
    fillRecord(size_t(state.range(0)));
    auto director = makeDirector();
    setMode(*director, true, 5);
    director->runWithScene(engine::Scene::create());
    director->step(kFrame);
    for (auto _ : state) {
        director->replaceScene(Tracing::createScene());
        director->step(kFrame);
    }
    Tracing::clearBoardPoints();
}

// The first wall of a run draws every recorded dot into the miniatures' pictures; a later wall
// (the next letter) keeps those pictures and paints only what was recorded since.
void expertWallShowing(benchmark::State& state) {
    const size_t dots = size_t(state.range(0));
    const bool first = state.range(1) != 0;
    fillRecord(dots);
    auto director = makeDirector();
    setMode(*director, true, 5);
    for (auto _ : state) {
        state.PauseTiming();
        if (first) fillRecord(dots);
        auto* scene = Tracing::createScene();
        director->replaceScene(scene);
        director->step(kFrame);
        state.ResumeTiming();
        scene->move(0);
        director->step(kFrame);
    }
    state.SetLabel(first ? "first wall" : "next wall");
    Tracing::clearBoardPoints();
}

// The frame in which the wall comes down after ten seconds of scribbling on the letter, as a
// child does in an expert run (the letter's miniature is kept from the wall before).
void expertWallAfterScribbling(benchmark::State& state) {
    fillRecord(size_t(state.range(0)));
    auto director = makeDirector();
    setMode(*director, true, 5);
    for (auto _ : state) {
        state.PauseTiming();
        auto* scene = Tracing::createScene();
        director->replaceScene(scene);
        Scribbler finger = scribbleOn(*director, scene, 600);
        director->queueTouch(engine::TouchPhase::Ended, finger.center());
        for (int i = 0; i < 60; ++i)
            director->step(kFrame);
        state.ResumeTiming();
        scene->move(0);
        director->step(kFrame);
    }
    Tracing::clearBoardPoints();
}

void expertWallFrame(benchmark::State& state) {
    fillRecord(size_t(state.range(0)));
    auto director = makeDirector();
    setMode(*director, true, 5);
    auto* scene = Tracing::createScene();
    director->runWithScene(scene);
    director->step(kFrame);
    scene->move(0);
    for (int i = 0; i < 60; ++i)
        director->step(kFrame);
    for (auto _ : state)
        director->step(kFrame);
    Tracing::clearBoardPoints();
}

}  // namespace

// A fixed number of measured frames, so that "after 10 s" does not become minutes of scribbling.
BENCHMARK(scribbleFrame)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(unbakedStencil)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(expertSceneCreation)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(expertWallShowing)
    ->Args({1000, 1})
    ->Args({200000, 1})
    ->Args({1000, 0})
    ->Args({200000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(expertWallAfterScribbling)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(expertWallFrame)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
