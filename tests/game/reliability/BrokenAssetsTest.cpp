// Every scene on a damaged install: a tenth of the asset files gone or cut short, pictures
// too (a button whose picture is gone is an empty 0 x 0 node that no finger can press). Each
// scene opens, plays a while under the monkey's fingers, indexes nothing out of range (the
// sanitizers watch) and frees all its nodes when it is replaced; the engine warns once about
// each damaged file it meets and never about an intact one.

#include <gtest/gtest.h>

#include "Monkey.h"
#include "SceneTour.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Node.h"
#include "tests/game/GameFixture.h"
#include "tests/helpers/DamagedAssets.h"

namespace {

constexpr double kSecondsPerScene = 10;

class BrokenAssetsTest : public gametest::GameTest, public ::testing::WithParamInterface<int> {
  protected:
    // An empty scene replaces whatever runs: what stays alive beyond it was not freed.
    int settle() {
        director->replaceScene(engine::Scene::create());
        frames(2);
        return engine::Node::liveCount();
    }
};

TEST_P(BrokenAssetsTest, EveryScenePlaysWithOneWarningPerDamagedFile) {
    tests::DamagedAssets assets(assetDir, uint32_t(5300 + GetParam()), tempRoot / "damaged");
    engine::Resources::shared().setRoot(assets.root());
    engine::TextureCache::shared().clear();

    reliability::Monkey monkey(*director, uint32_t(GetParam()), [this] { frame(); });
    startScene();
    const int baseline = settle();
    for (SceneId target : reliability::everyScene()) {
        SCOPED_TRACE(navigation::sceneName(target));
        reliability::prepareVisit(settings(), target, monkey.random());
        navigation::goTo(target);
        frames(2);
        ASSERT_NE(scene(), nullptr);
        monkey.play(kSecondsPerScene);
        EXPECT_EQ(settle(), baseline) << "nodes left alive";
    }

    std::vector<std::string> warnings;
    for (const engine::Event& event : events)
        if (event.type == "warning") warnings.push_back(std::get<std::string>(*event.find("text")));
    EXPECT_EQ(assets.checkWarnings(warnings), "");
    engine::TextureCache::shared().clear();
    engine::Resources::shared().setRoot(assetDir);
}

INSTANTIATE_TEST_SUITE_P(Tenths, BrokenAssetsTest, ::testing::Range(0, 3));

}  // namespace
