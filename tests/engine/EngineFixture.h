/*
 * Each test gets its own director, whose clock moves only when a test steps it, and a scene that
 * has already run one frame. Setup points the shared resource root at a temporary folder and
 * empties the shared texture cache, so a fixture that overrides SetUp must call this one first.
 * The touch helpers queue an event and then run the frame that delivers it.
 */
#pragma once
// A director with a running scene on the virtual clock, for engine tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process reuse the same path, so TearDown has to delete it.
        resourceRoot = std::filesystem::temp_directory_path() /
                       ("lp-engine-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(resourceRoot / "res");
        engine::Resources::shared().setRoot(resourceRoot);
        engine::TextureCache::shared().clear();
        director = std::make_unique<engine::Director>();
        director->setScreenSize({1920, 1080});
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        director.reset();
        engine::TextureCache::shared().clear();
        std::filesystem::remove_all(resourceRoot);
    }

    void frame() { director->step(kFrame); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Runs frames until `seconds` of virtual time have passed since the call.
    void run(double seconds) {
        // The small slack keeps rounding in the summed frame times from costing an extra frame.
        double until = director->time() + seconds - 1e-9;
        while (director->time() < until) frame();
    }
    void touch(engine::TouchPhase phase, float x, float y) {
        director->queueTouch(phase, {x, y});
        frame();
    }
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }

    std::filesystem::path resourceRoot;  // a fresh resource root per test
    std::unique_ptr<engine::Director> director;
    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
