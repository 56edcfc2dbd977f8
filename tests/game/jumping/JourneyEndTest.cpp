// The last two stations of a letter's journey played through: the second jumping game hands
// the landscape to the diploma ceremony, which opens the letter map.
#include "game/activities/jumping/Jumping.h"
#include "game/common/Cat.h"
#include "game/rewards/Diploma.h"
#include "tests/game/FlowSettings.h"
#include "tests/game/GameFixture.h"

namespace {

class JourneyEndTest : public gametest::GameTest {};

TEST_F(JourneyEndTest, TheSecondJumpingGameEndsInTheDiplomaAndTheMap) {
    // Letter C of world 2 after its puzzle: progress 8, far along the landscape.
    gametest::startJourneySettings(settings(), 2, 2, 1, 4000, -3920);
    settings().setInt(keys::kCurrentProgress, 8);
    startScene(Jumping::createScene());
    for (int i = 0; i < 8; ++i) {
        tap({origin().x + 200, origin().y + 100});
        run(1.05);
    }
    EXPECT_EQ(settings().getInt(keys::kCurrentProgress), 10);
    run(3.0);
    auto* diploma = dynamic_cast<Diploma*>(scene());
    ASSERT_NE(diploma, nullptr);
    EXPECT_EQ(settings().getInt(keys::kCurrentStep), 2);
    // The ceremony continues the landscape where the cat stopped.
    float layerX = settings().getFloat(keys::kBackgroundPosition);
    EXPECT_FLOAT_EQ(diploma->worldLayer()->position().x, layerX);
    EXPECT_FLOAT_EQ(diploma->cat()->position().x,
                    settings().getFloat(keys::kCharacterPosition) + visible().width / 2 - 142);
    EXPECT_EQ(settings().getInt(keys::levelCard(1, 2)), 1);
    run(15.7);
    EXPECT_TRUE(gametest::runningSceneIs(scene(), SceneId::Level));
    EXPECT_TRUE(settings().getBool(keys::kIsFromDiploma));
}

}  // namespace
