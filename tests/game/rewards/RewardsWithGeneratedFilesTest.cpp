// Both rewards with the generated cat and files: every name they form must exist.
#include "game/rewards/Diploma.h"
#include "game/rewards/Reward.h"
#include "tests/game/FlowSettings.h"
#include "tests/game/GameFixture.h"

namespace {

class RewardsWithGeneratedFilesTest : public gametest::GameTest {};

TEST_F(RewardsWithGeneratedFilesTest, ThePhotoAndThePlacedStickerRunWithoutAWarning) {
    for (bool capitals : {true, false}) {
        gametest::startJourneySettings(settings(), 2, 2, 2, 2400, -2320);
        settings().setBool(keys::kIsCaps, capitals);
        startScene(Diploma::createScene());
        run(15.7);
        EXPECT_TRUE(gametest::runningSceneIs(scene(), SceneId::Level));

        settings().setInt(keys::kReturnType, 0);
        auto* reward = Reward::createScene();
        startScene(reward);
        run(1.0);
        engine::Vec2 from = reward->choices()[4]->position();
        engine::Vec2 to{origin().x + visible().width / 2, origin().y + visible().height / 2};
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= 30; ++i)
            touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / 30));
        touch(engine::TouchPhase::Ended, to);
        EXPECT_TRUE(reward->placed());
        run(8.0);
        EXPECT_TRUE(gametest::runningSceneIs(scene(), SceneId::MainMenu2));
        EXPECT_EQ(countOf("warning"), 0) << (capitals ? "capitals" : "small letters");
        clearEvents();
    }
}

}  // namespace
