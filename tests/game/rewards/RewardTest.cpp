// The sticker board as a child plays it: the choice, dragging onto the board, what is stored,
// what the next visit shows, and where the board hands back to.
#include "game/rewards/Reward.h"

#include <set>

#include "engine/assets/TextureCache.h"
#include "game/activities/tracing/Tracing.h"
#include "game/app/Utilities.h"
#include "game/common/Cat.h"
#include "game/common/ParticleRainbow.h"
#include "tests/game/FlowSettings.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestCat.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using gametest::runningSceneIs;

class RewardTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gametest::writeTestCat(*this);
    }

    Reward* startBoard() {
        reward = Reward::createScene();
        startScene(reward);
        run(1.0);  // board and stickers have slid in
        return reward;
    }
    Vec2 centre() const {
        return {origin().x + visible().width / 2, origin().y + visible().height / 2};
    }

    // Drags choice k so that its centre ends at `to`.
    void drag(int k, Vec2 to) {
        engine::Sprite* sticker = reward->choices()[size_t(k)];
        Vec2 from = sticker->position();
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, (from + to) * 0.5f);
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    }

    Reward* reward = nullptr;
};

TEST_F(RewardTest, OffersFiveDifferentStickersInARowUnderTheBoard) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::shared().seed(seed);
        startBoard();
        std::set<int> numbers;
        for (engine::Sprite* sticker : reward->choices()) {
            EXPECT_GE(sticker->tag(), 1);
            EXPECT_LE(sticker->tag(), 44);
            EXPECT_EQ(sticker->textureName(),
                      engine::stringf("res/sticker_%i.png", sticker->tag()));
            numbers.insert(sticker->tag());
            // Bottoms on one line, 101 below the centre.
            EXPECT_NEAR(sticker->boundingBox().minY(), centre().y - 101, 0.01f);
        }
        EXPECT_EQ(numbers.size(), 5u) << "seed " << seed;
        EXPECT_NEAR(reward->choices()[0]->position().x, centre().x - 85, 0.01f);
    }
    EXPECT_NEAR(reward->board()->position().y, centre().y, 0.01f);
}

TEST_F(RewardTest, AStickerStaysOnlyWhenItLiesWellInsideTheBoard) {
    struct Case {
        const char* where;
        float dx, dy;  // from the board's centre, as edge distances below
        bool stays;
    };
    // Distances of the sticker's edge from the board's edge: 2 is the margin on three sides,
    // 49 above the lower edge.
    startBoard();
    engine::Size board = reward->board()->contentSize();
    engine::Size sticker = reward->choices()[0]->contentSize();
    float toLeft = -board.width / 2 + sticker.width / 2;
    float toBottom = -board.height / 2 + sticker.height / 2;
    const Case cases[] = {
        {"middle", 0, 0, true},
        {"left edge 1 inside", toLeft + 1, 0, false},
        {"left edge 3 inside", toLeft + 3, 0, true},
        {"right edge 1 inside", -toLeft - 1, 0, false},
        {"right edge 3 inside", -toLeft - 3, 0, true},
        {"top edge 1 inside", 0, -toBottom - 1, false},
        {"top edge 3 inside", 0, -toBottom - 3, true},
        {"lower edge 48 above", 0, toBottom + 48, false},
        {"lower edge 50 above", 0, toBottom + 50, true},
        {"half over the edge", -board.width / 2, 0, false},
    };
    for (const Case& c : cases) {
        startBoard();
        Vec2 start = reward->choices()[0]->position();
        Vec2 target{centre().x + c.dx, centre().y + c.dy};
        drag(0, target);
        EXPECT_EQ(reward->placed(), c.stays) << c.where;
        Vec2 at = reward->choices()[0]->position();
        Vec2 expected = c.stays ? target : start;
        EXPECT_NEAR(at.x, expected.x, 0.01f) << c.where;
        EXPECT_NEAR(at.y, expected.y, 0.01f) << c.where;
    }
}

TEST_F(RewardTest, OnePlacementStoresTheStickerAndEndsTheChoice) {
    settings().setInt(keys::kNbStickers, 0);
    startBoard();
    EXPECT_TRUE(reward->storedStickers().empty());
    clearEvents();
    Vec2 spot = centre() + Vec2{40, 20};
    drag(2, spot);
    ASSERT_TRUE(reward->placed());
    int picture = reward->choices()[2]->tag();
    EXPECT_EQ(settings().getInt(keys::kNbStickers), 1);
    EXPECT_EQ(settings().getInt(keys::stickerWhich(0)), picture);
    EXPECT_FLOAT_EQ(settings().getFloat(keys::stickerX(0)), spot.x);
    EXPECT_FLOAT_EQ(settings().getFloat(keys::stickerY(0)), spot.y);
    EXPECT_EQ(soundsNamed("res/sticker.mp3").size(), 1u);
    EXPECT_EQ(soundsNamed("res/magic.mp3").size(), 1u);
    ASSERT_NE(reward->cat()->current(Cat::kHappyTrack), nullptr);
    EXPECT_EQ(reward->cat()->current(Cat::kHappyTrack)->animationName(), "happy_jump");
    bool rainbow = false;
    for (engine::Node* child : reward->cat()->children())
        rainbow |= dynamic_cast<ParticleRainbow*>(child) != nullptr;
    EXPECT_TRUE(rainbow);

    run(0.3);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(reward->choices()[size_t(k)]->scale(), k == 2 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(soundsNamed("res/applause.mp3").size(), 0u);
    run(0.6);
    EXPECT_EQ(soundsNamed("res/applause.mp3").size(), 1u);

    // Nothing else can be picked up, not even the placed sticker.
    for (int k : {0, 2}) {
        Vec2 before = reward->choices()[size_t(k)]->position();
        drag(k, centre());
        EXPECT_EQ(reward->choices()[size_t(k)]->position(), before);
    }
    EXPECT_EQ(settings().getInt(keys::kNbStickers), 1);

    // The next visit in the same launch shows it again, where it was put.
    run(7.0);
    startBoard();
    ASSERT_EQ(reward->storedStickers().size(), 1u);
    EXPECT_EQ(reward->storedStickers()[0]->textureName(),
              engine::stringf("res/sticker_%i.png", picture));
    EXPECT_NEAR(reward->storedStickers()[0]->position().x, spot.x, 0.01f);
    EXPECT_NEAR(reward->storedStickers()[0]->position().y, spot.y, 0.01f);
    drag(0, centre() + Vec2{-60, 10});
    EXPECT_EQ(settings().getInt(keys::kNbStickers), 2);
    EXPECT_EQ(settings().getInt(keys::stickerWhich(1)), reward->choices()[0]->tag());
}

TEST_F(RewardTest, ATouchAwayFromTheStickersOnlySendsTheHandAway) {
    startBoard();
    run(1.0);
    float handY = reward->hand()->position().y;
    touch(TouchPhase::Began, centre() + Vec2{0, 60});
    touch(TouchPhase::Moved, centre() + Vec2{10, 60});
    touch(TouchPhase::Ended, centre() + Vec2{10, 60});
    run(0.3);
    EXPECT_NEAR(reward->hand()->position().y, handY - reward->hand()->contentSize().height, 0.5f);
    EXPECT_FALSE(reward->placed());
}

TEST_F(RewardTest, BackOpensTheActivityNamedByReturnType) {
    struct Case {
        int returnType;
        SceneId next;
    };
    const Case cases[] = {
        {1, SceneId::Spelling}, {2, SceneId::Puzzles},   {3, SceneId::Tracing},
        {4, SceneId::Jumping},  {0, SceneId::MainMenu2}, {9, SceneId::MainMenu2},
    };
    for (const Case& c : cases) {
        settings().setInt(keys::kReturnType, c.returnType);
        settings().setBool(keys::kInfiniteMode, false);
        startBoard();
        drag(1, centre());
        ASSERT_TRUE(reward->placed());
        run(7.75);
        EXPECT_EQ(scene(), reward) << "return type " << c.returnType;
        run(0.1);
        EXPECT_TRUE(runningSceneIs(scene(), c.next)) << "return type " << c.returnType;
        EXPECT_EQ(settings().getInt(keys::kReturnType), 0);
        EXPECT_TRUE(settings().getBool(keys::kInfiniteMode));
    }
}

// Handing back to tracing after Z, the board decodes the first letter's pictures in its last
// seconds, so the tracing scene's set-up finds them; to any other activity it decodes none.
TEST_F(RewardTest, TheTracingHandedBackToHasItsPicturesDecodedBeforeTheBoardGoes) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.setDecodeOnLoad(true);  // as the desktop runner has it
    for (int returnType : {3, 2}) {
        SCOPED_TRACE(testing::Message() << "return type " << returnType);
        cache.clear();
        settings().setInt(keys::kReturnType, returnType);
        startBoard();
        drag(1, centre());
        ASSERT_TRUE(reward->placed());
        run(Reward::kBackDelay - 0.5);
        cache.pollAsync(true);
        ASSERT_EQ(scene(), reward);
        settings().setInt(keys::kWhichLetter, 0);  // as the board's going back leaves it
        engine::RefPtr<Tracing> next(Tracing::createScene());
        EXPECT_EQ(next->letterPicture()->texture()->hasPixels(), returnType == 3);
        EXPECT_EQ(next->arrowSprite()->texture()->hasPixels(), returnType == 3);
    }
    cache.setDecodeOnLoad(false);
}

// A damaged store is clamped where it is read, silently: the game's own log stays as it is.
TEST_F(RewardTest, DamagedStoredStickersAreLeftOffSilently) {
    settings().setInt(keys::kNbStickers, 2);
    settings().setInt(keys::stickerWhich(0), 99);
    settings().setInt(keys::stickerWhich(1), 7);
    reward = Reward::createScene();
    EXPECT_EQ(countOf("warning"), 0);
    ASSERT_EQ(reward->storedStickers().size(), 1u);
    EXPECT_EQ(reward->storedStickers()[0]->textureName(), "res/sticker_7.png");

    settings().setInt(keys::kNbStickers, 2000000000);
    clearEvents();
    reward = Reward::createScene();
    EXPECT_EQ(countOf("warning"), 0);
    EXPECT_TRUE(reward->storedStickers().empty());
    startScene(reward);
}

}  // namespace
