// A damaged install: a tenth of the asset files gone or cut short. The real process still
// plays: the bots finish a journey and start every free-play activity, the game ends cleanly,
// and the engine says one line about each damaged file it met, never about an intact one.
// Pictures here are only cut short, never gone, so that every button keeps its place (a
// button without its picture cannot be pressed; the game tests play every scene with pictures
// gone too).
//
// Each instance damages another tenth; `make soak` plays more of them than the tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "GameProcess.h"
#include "platform/headless/bots/Bots.h"
#include "tests/helpers/DamagedAssets.h"

namespace {

using nlohmann::json;

constexpr double kSecondsPerActivity = 8;

// Three in the tests; LP_BROKEN_ASSET_RUNS asks for more.
int instances() {
    const char* text = std::getenv("LP_BROKEN_ASSET_RUNS");
    int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 3;
}

std::filesystem::path assetRoot() {
    const char* dir = std::getenv("LP_ASSET_DIR");
    return dir && *dir ? dir : LP_ASSET_DIR;
}

std::string list(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

class BrokenAssetsTest : public ::testing::TestWithParam<int> {};

TEST_P(BrokenAssetsTest, JourneyAndEveryActivityPlayWithOneWarningPerFile) {
    const int seed = GetParam();
    auto dir = std::filesystem::temp_directory_path() /
               ("lp-broken-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    tests::DamagedAssets assets(assetRoot(), uint32_t(7100 + seed), dir / "assets",
                                tests::Pictures::KeepTheirSize);
    SCOPED_TRACE("deleted:" + list(assets.deleted()) + "\ncut short:" + list(assets.truncated()));

    e2e::GameProcess game({dir / "data", uint32_t(seed), "1920x1080",
                           {"--assets", assets.root().string()}, dir / "stderr.txt"});
    e2e::PipeChannel channel(game);
    bots::Bot bot(channel);
    std::string trail;
    bot.watchScenes([&](const bots::SceneView& view) { trail += " " + view.scene(); });

    int world = 1 + seed % 3;
    ASSERT_TRUE(bot.openMap(world)) << trail;
    EXPECT_TRUE(bot.playJourney(bot.currentLetter().value_or(0))) << trail;
    for (const char* activity : {"Jumping", "Spelling", "Puzzles", "MenuTrace", "MenuFlash"}) {
        ASSERT_TRUE(bot.openActivity(activity)) << activity << ":" << trail;
        for (double end = bot.time() + kSecondsPerActivity; bot.time() < end;)
            bot.playOnce();
    }
    EXPECT_EQ(game.quit(), 0) << trail;

    std::vector<std::string> warnings;
    for (const json& event : game.events())
        if (event.value("event", "") == "warning") warnings.push_back(event.value("text", ""));
    EXPECT_EQ(assets.checkWarnings(warnings), "");
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Tenths, BrokenAssetsTest, ::testing::Range(0, instances()));

}  // namespace
