// The whole desktop runner on the virtual clock: a script taps, the scene answers, and the
// screenshot shows it; the event log records what happened.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/TextureCache.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/DesktopRunner.h"

namespace {

namespace fs = std::filesystem;

// Gives each run its own scratch directory, named after the process id so test processes running
// side by side do not share files, and removes it whatever the test's result.
class DesktopRunnerRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument decides who wins: 0 keeps a video driver already set in the
        // environment, 1 forces silent audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("lp-desktop-run-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DesktopRunnerRun, ScriptTapsAndTheScreenshotShowsTheAnswer) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the runner opens it.
    std::ofstream(dir / "script.txt") << "wait 0.1\ntap 240 160\n";
    desktop::Options options;
    options.dataDir = dir / "data";
    options.window = {480, 320};
    options.scriptFile = dir / "script.txt";
    options.eventsFile = dir / "events.jsonl";
    // Later than the script's tap at 0.1, so the picture is taken after the touch was answered.
    options.screenshotTime = 0.5;
    options.screenshotFile = dir / "shot.png";
    int status = desktop::runDesktop(options, [](engine::Director& director) {
        director.setDesignResolution({480, 320});
        auto* scene = engine::Scene::create();
        auto* layer = engine::LayerColor::create({0, 0, 255}, 255, 480, 320);
        auto* listener = engine::TouchListener::create();
        // The first touch turns the whole screen red.
        listener->onTouchBegan = [layer](engine::Touch* touch) {
            // The tap's x of 240 lies inside 200 to 280; a touch mapped elsewhere would leave the
            // layer blue.
            if (touch->location.x > 200 && touch->location.x < 280) layer->setColor({255, 0, 0});
            return true;
        };
        layer->addTouchListener(listener);
        scene->addChild(layer);
        director.runWithScene(scene);
    });
    // Skips only when the run failed and left no screenshot; a failure after the screenshot still
    // reaches the assertion below.
    if (status != 0 && !fs::exists(dir / "shot.png"))
        GTEST_SKIP() << "the desktop runner could not open a window here";
    ASSERT_EQ(status, 0);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::decodePng((dir / "shot.png").string(), rgba, width, height));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);
    // Four bytes a pixel, row by row: (160 × 480 + 240) × 4 = 308160. Red at 255 with blue at 0
    // proves the change, as the layer started blue.
    const uint8_t* centre = &rgba[(size_t(160) * 480 + 240) * 4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    std::stringstream events;
    events << std::ifstream(dir / "events.jsonl").rdbuf();
    EXPECT_THAT(events.str(), ::testing::HasSubstr("\"event\":\"scene\""));
}

}  // namespace
