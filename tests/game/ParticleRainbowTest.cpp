// The rainbow trail: its puffs, their colours and timing, and its end.
#include "game/common/ParticleRainbow.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "tests/game/GameFixture.h"

namespace {

// Runs a rainbow trail frame by frame on a layer and records when each puff first appears and in
// which colour. SetUp writes the puff files before any rainbow is made, so a puff's red value
// tells which file it came from. The tests then check the schedule, the removal at the end and an
// early removal together with the parent.
class ParticleRainbowTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Puffs of our own, told apart by their red: colour i has red i / 10.
        for (int i = 0; i < 8; ++i)
            writeResource(
                engine::stringf("res/particle_%i.plist", i),
                engine::stringf("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                "<key>duration</key><real>0.1</real>"
                                "<key>maxParticles</key><integer>4</integer>"
                                "<key>particleLifespan</key><real>0.2</real>"
                                "<key>startColorRed</key><real>%g</real>"
                                "</dict></plist>",
                                i / 10.0));
        holder = startSceneWithLayer();
    }
    // Rounds instead of truncating, since a tenth has no exact float value: colour 3 is stored as
    // about 0.3 and must come back as 3, not 2.
    static int colourOf(const engine::ParticleSystem* puff) {
        return int(std::lround(puff->startColor().r * 10));
    }
    engine::Layer* holder = nullptr;
};

TEST_F(ParticleRainbowTest, FourteenPuffsInOrderThenGoneAfterAbout404Seconds) {
    auto* rainbow = ParticleRainbow::createParticleRainbow({12, 30});
    // Holds the rainbow past its own removal from the layer, so puffCount and isRunning can still
    // be read at the end.
    engine::RefPtr<ParticleRainbow> keep(rainbow);
    double entered = director->time();
    holder->addChild(rainbow, -1);
    std::vector<int> colourOfPuff;
    std::vector<double> timeOfPuff;
    // Must run after every frame: finished puffs remove themselves, so a single look at the end
    // would miss the early ones. The tag keeps a puff from being counted twice.
    auto record = [&] {
        for (engine::Node* child : rainbow->children()) {
            auto* puff = dynamic_cast<engine::ParticleSystem*>(child);
            if (!puff || puff->tag() == 1) continue;
            puff->setTag(1);  // seen
            EXPECT_EQ(puff->position(), engine::Vec2(12, 30));
            EXPECT_TRUE(puff->isAutoRemoveOnFinish());
            EXPECT_EQ(puff->blendFunc(), engine::BlendFunc::premultiplied());
            timeOfPuff.push_back(director->time() - entered);
            colourOfPuff.push_back(colourOf(puff));
        }
    };
    record();
    double goneAt = -1;
    // The limit of 400 frames, about 6.7 s, ends the loop if the rainbow stays; goneAt is then
    // still -1 and the checks below fail.
    for (int f = 0; f < 400 && goneAt < 0; ++f) {
        frame();
        record();
        if (!rainbow->parent()) goneAt = director->time() - entered;
    }
    ASSERT_EQ(timeOfPuff.size(), 14u);
    EXPECT_EQ(rainbow->puffCount(), 14);
    // One-shot timers fire on the first frame at which their delay has passed: 0.08 s is
    // five frames at 60 per second.
    EXPECT_NEAR(timeOfPuff[0], 0, 1e-9);
    for (size_t i = 1; i < timeOfPuff.size(); ++i)
        EXPECT_NEAR(timeOfPuff[i] - timeOfPuff[i - 1], 5.0 / 60, 1e-4) << "puff " << i;
    EXPECT_EQ(colourOfPuff, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5}));
    // 13 × 0.08 s + 3 s = 4.04 s, each timer rounded up to its frame.
    EXPECT_NEAR(goneAt, timeOfPuff.back() + 3.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(goneAt, 4.04, 0.05);
    EXPECT_FALSE(rainbow->isRunning());
    frames(30);
    EXPECT_EQ(rainbow->puffCount(), 14) << "no 15th puff";
}

TEST_F(ParticleRainbowTest, GoesWithItsParentAtAnyTime) {
    auto* rainbow = ParticleRainbow::createParticleRainbow({0, 0});
    holder->addChild(rainbow);
    // By 0.3 s puffs have come at 0, 5, 10 and 15 frames and the rest are pending. The 5 s after
    // the removal outlast the whole trail, so a timer left behind would fire within the test.
    run(0.3);
    holder->removeFromParent();
    run(5.0);
    SUCCEED();
}

}  // namespace
