// Cost of a scene's first landscape frame, from the landscape's start to far along it (the
// world layer's x grows by about 5,000 points a journey). It must not grow with the distance.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/common/Background.h"
#include "tests/engine/TestPng.h"

namespace {

// Pictures of the generated sizes' order, so that the rows hold as many tiles as in the game.
std::filesystem::path writePictures() {
    auto root = std::filesystem::temp_directory_path() /
                ("lp-background-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "res");
    auto picture = [&](const char* name, int width) {
        std::vector<uint8_t> rgba(size_t(width) * 8 * 4, 255);
        enginetest::writePng(root / "res" / name, width, 8, rgba);
    };
    picture("bg4.png", 1536);
    picture("bg3.png", 1024);
    picture("bg2.png", 1280);
    picture("bg0.png", 1280);
    picture("cloud.png", 512);
    return root;
}

void firstFrame(benchmark::State& state) {
    static const std::filesystem::path root = writePictures();
    engine::Resources::shared().setRoot(root);
    auto director = std::make_unique<engine::Director>();
    AppDelegate::configureDisplay(*director);
    size_t tiles = 0;
    for (auto _ : state) {
        auto* scene = engine::Scene::create();
        auto* world = engine::Layer::create();
        world->setPositionX(-float(state.range(0)));
        scene->addChild(world, 10);
        auto* background = Background::createBackground(world);
        scene->addChild(background, 0);
        director->runWithScene(scene);
        director->step(1.0f / 60);
        tiles = background->farHills()->children().size() +
                background->nearHills()->children().size() +
                background->front()->children().size() + background->clouds()->children().size();
    }
    state.counters["tiles"] = double(tiles);
    director.reset();
    engine::TextureCache::shared().clear();
}

}  // namespace

BENCHMARK(firstFrame)->Arg(0)->Arg(2000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
