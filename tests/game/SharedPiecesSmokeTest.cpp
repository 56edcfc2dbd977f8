// Every shared piece can be made, entered and run in a scene, with or without its files.
#include "game/common/Background.h"
#include "game/common/Cat.h"
#include "game/common/ParticleRainbow.h"
#include "game/common/ProgressSlide.h"
#include "tests/game/GameFixture.h"

namespace {

// Puts the background, cat and progress bar into one scene and runs them side by side while the
// world layer scrolls. It checks only that the background's front follows the world and that three
// footsteps give three walking sounds.
class SharedPiecesTest : public gametest::GameTest {};

TEST_F(SharedPiecesTest, AllPiecesRunTogetherForAWhile) {
    auto* world = startSceneWithLayer();
    auto* background = Background::createBackground(world);
    scene()->addChild(background, 0);
    auto* cat = Cat::createCat("res/cat.json", "res/cat.atlas", 0.15f);
    cat->setPosition(80, 100);
    world->addChild(cat);
    auto* bar = ProgressSlide::createProgressSlide();
    scene()->addChild(bar);
    frame();
    cat->footSteps(3);
    cat->happy(0);
    cat->wrong(0.5f);
    cat->right(1.0f);
    for (int i = 0; i < 300; ++i) {
        // The world moves before the frame, so the background has had a frame with the final
        // position when the two are compared.
        world->setPositionX(world->position().x - 2);
        frame();
    }
    EXPECT_EQ(background->front()->position().x, world->position().x);
    EXPECT_EQ(int(gametest::GameTest::soundsNamed("res/walk.mp3").size()), 3);
}

}  // namespace
