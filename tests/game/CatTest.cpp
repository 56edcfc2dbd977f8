// The cat's reactions, footsteps, dust and tap, frame by frame.
#include "game/common/Cat.h"

#include <set>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/SettingsKeys.h"
#include "game/common/ParticleRainbow.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestCat.h"

namespace {

using gametest::kFrame;

class CatTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gametest::writeTestCat(*this);
        world = startSceneWithLayer();
        cat = Cat::createCat("res/cat.json", "res/cat.atlas", 0.15f);
        cat->setPosition(origin().x + 80, origin().y + 100);
        world->addChild(cat);
        frame();
        clearEvents();
    }

    std::string animationOn(int track) const {
        engine::TrackEntry* entry = cat->current(track);
        return entry ? entry->animationName() : std::string();
    }
    int dustPuffs() const {
        int count = 0;
        for (engine::Node* child : cat->children())
            count += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return count;
    }

    engine::Layer* world = nullptr;
    Cat* cat = nullptr;
};

TEST_F(CatTest, LoadsTheSkeletonWithEveryAnimationTheGamePlays) {
    ASSERT_FALSE(cat->isEmpty());
    for (const char* name : gametest::kCatAnimations) EXPECT_TRUE(cat->hasAnimation(name)) << name;
}

TEST_F(CatTest, MissingFilesGiveASilentCatThatStillReacts) {
    auto* lost = Cat::createCat("res/no_cat.json", "res/no_cat.atlas", 0.15f);
    ASSERT_NE(lost, nullptr);
    world->addChild(lost);
    lost->wrong(0);
    lost->right(0);
    lost->happy(0);
    lost->footSteps(2);
    run(2.0);
    EXPECT_TRUE(lost->isEmpty());
    EXPECT_EQ(soundsNamed("res/walk.mp3").size(), 2u);
}

enum class Kind { Wrong, Right, Happy };
struct Reaction {
    Kind kind;
    int track;
    const char* animation;
    bool loops;
    const char* soundPrefix;  // the reaction's sound is this, a number and ".mp3"
    unsigned choices;         // how many files the sound is drawn from
};
constexpr Reaction kReactions[] = {
    {Kind::Wrong, 10, "head_shake", false, "res/wrong_", 4},
    {Kind::Right, 10, "idle1_happy1", false, "res/correct_", 8},
    {Kind::Happy, 1, "happy_jump", true, "res/happy_", 3},
};

void react(Cat* cat, Kind kind, float delay) {
    switch (kind) {
        case Kind::Wrong: return cat->wrong(delay);
        case Kind::Right: return cat->right(delay);
        case Kind::Happy: return cat->happy(delay);
    }
}

TEST_F(CatTest, ReactionsStopEverythingAndPlayTheirAnimationAndSound) {
    for (const Reaction& reaction : kReactions) {
        SCOPED_TRACE(reaction.animation);
        clearEvents();
        cat->setAnimation(Cat::kSceneTrack, "walk2", true);
        cat->setAnimation(3, "idle2", true);
        react(cat, reaction.kind, 0);
        EXPECT_EQ(animationOn(reaction.track), reaction.animation);
        ASSERT_NE(cat->current(reaction.track), nullptr);
        EXPECT_EQ(cat->current(reaction.track)->loops(), reaction.loops);
        EXPECT_EQ(cat->current(Cat::kSceneTrack), nullptr) << "the walk stops";
        EXPECT_EQ(cat->current(3), nullptr);
        auto played = sounds();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played[0].file.rfind(reaction.soundPrefix, 0), 0u) << played[0].file;
    }
}

TEST_F(CatTest, ReactionsDrawTheirSoundFromAllTheirFiles) {
    for (const Reaction& reaction : kReactions) {
        SCOPED_TRACE(reaction.animation);
        std::set<std::string> heard;
        for (int i = 0; i < 200; ++i) {
            clearEvents();
            react(cat, reaction.kind, 0);
            heard.insert(sounds()[0].file);
        }
        std::set<std::string> expected;
        for (unsigned i = 0; i < reaction.choices; ++i)
            expected.insert(std::string(reaction.soundPrefix) + std::to_string(i) + ".mp3");
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(CatTest, ADelayedReactionWaitsAndARepeatRestartsItsTimer) {
    for (const Reaction& reaction : kReactions) {
        SCOPED_TRACE(reaction.animation);
        cat->clearTracks();
        cat->setAnimation(Cat::kSceneTrack, "idle1", true);
        react(cat, reaction.kind, 1.5f);
        run(1.0);
        EXPECT_EQ(animationOn(Cat::kSceneTrack), "idle1") << "nothing yet after 1 s";
        react(cat, reaction.kind, 1.5f);  // asked again: 1.5 s from now
        run(1.4);
        EXPECT_EQ(animationOn(reaction.track), "");
        run(0.2);
        EXPECT_EQ(animationOn(reaction.track), reaction.animation);
        EXPECT_EQ(animationOn(Cat::kSceneTrack), "");
    }
}

TEST_F(CatTest, HappyAddsMagicAndARainbowBehindTheCat) {
    cat->happy(0);
    auto played = sounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].file, "res/magic.mp3");
    ParticleRainbow* rainbow = nullptr;
    for (engine::Node* child : cat->children())
        if (auto* found = dynamic_cast<ParticleRainbow*>(child)) rainbow = found;
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(rainbow->zOrder(), -1);
    EXPECT_EQ(rainbow->emissionPosition(), engine::Vec2(0, 30));
    run(5.0);
    EXPECT_EQ(animationOn(Cat::kHappyTrack), "happy_jump") << "keeps jumping until a scene says";
}

TEST_F(CatTest, StepsAreHeard065SecondsApart) {
    struct {
        int asked, heard;
    } const cases[] = {{5, 5}, {0, 1}, {1, 1}, {2, 2}, {-3, 1}};
    for (const auto& steps : cases) {
        SCOPED_TRACE(steps.asked);
        clearEvents();
        double start = director->time();
        cat->footSteps(steps.asked);
        run(4.0);
        auto walked = soundsNamed("res/walk.mp3");
        ASSERT_EQ(int(walked.size()), steps.heard);
        for (size_t i = 0; i < walked.size(); ++i)
            EXPECT_NEAR(walked[i].time - start, 0.65 * double(i), kFrame + 1e-6) << "step " << i;
        EXPECT_EQ(int(soundsNamed("res/pop.mp3").size()), steps.heard) << "a puff each step";
    }
}

TEST_F(CatTest, FiveStepsLandOnTheirFrames) {
    std::vector<int> frameOfStep;
    cat->footSteps(5);
    for (int f = 0; f <= 170; ++f) {
        size_t before = soundsNamed("res/walk.mp3").size();
        if (f > 0) frame();
        if (f == 0) before = 0;
        if (soundsNamed("res/walk.mp3").size() > before) frameOfStep.push_back(f);
    }
    // Steps at 0, 0.65, 1.3, 1.95 and 2.6 s: frames 0, 39, 78, 117 and 156.
    EXPECT_EQ(frameOfStep, (std::vector<int>{0, 39, 78, 117, 156}));
}

TEST_F(CatTest, AfterADiplomaTheStepsLeaveNoDust) {
    settings().setBool(keys::kIsFromDiploma, true);
    cat->footSteps(3);
    run(2.0);
    EXPECT_EQ(soundsNamed("res/walk.mp3").size(), 3u);
    EXPECT_EQ(soundsNamed("res/pop.mp3").size(), 0u);
    EXPECT_EQ(dustPuffs(), 0);
}

TEST_F(CatTest, ANewWalkDropsTheStepsOfTheLastOne) {
    cat->footSteps(5);
    run(0.7);  // two steps so far
    cat->footSteps(1);
    run(3.0);
    EXPECT_EQ(soundsNamed("res/walk.mp3").size(), 3u);
}

TEST_F(CatTest, DustPuffSitsBelowTheCatAndGoesAway) {
    cat->doParticles();
    ASSERT_EQ(dustPuffs(), 1);
    engine::ParticleSystem* puff = nullptr;
    for (engine::Node* child : cat->children())
        if (auto* found = dynamic_cast<engine::ParticleSystem*>(child)) puff = found;
    EXPECT_EQ(puff->position(), engine::Vec2(0, -48));
    EXPECT_EQ(puff->zOrder(), -1);
    EXPECT_TRUE(puff->isAutoRemoveOnFinish());
    EXPECT_EQ(puff->blendFunc(), engine::BlendFunc::premultiplied());
    EXPECT_EQ(soundsNamed("res/pop.mp3").size(), 1u);
    run(10.0);
    EXPECT_EQ(dustPuffs(), 0);
}

TEST_F(CatTest, JumpDustComesOneSecondLater) {
    cat->jumpParticles();
    run(0.98);
    EXPECT_EQ(soundsNamed("res/pop.mp3").size(), 0u);
    run(0.04);
    EXPECT_EQ(soundsNamed("res/pop.mp3").size(), 1u);
}

// ---- tapping the cat

TEST_F(CatTest, TapRectangleIsCentredOnTheCatColumnNotOnTheCat) {
    engine::Rect box = cat->boundingBox();
    ASSERT_GT(box.size.width, 0);
    cat->setPositionX(300);  // walked away from the column
    engine::Rect hit = cat->tapRectangle();
    EXPECT_FLOAT_EQ(hit.midX(), origin().x + 80);
    EXPECT_FLOAT_EQ(hit.midY(), cat->position().y);
    EXPECT_FLOAT_EQ(hit.size.width, box.size.width);
    EXPECT_FLOAT_EQ(hit.size.height, box.size.height);
}

TEST_F(CatTest, MeowsOnlyForATapInsideTheRectangle) {
    struct {
        const char* name;
        float dx, dy;  // from the column at the cat's height, in halves of the cat's size
        bool meows;
    } const cases[] = {{"centre", 0, 0, true},
                       {"just inside left", -0.95f, 0, true},
                       {"just inside top", 0, 0.95f, true},
                       {"just outside right", 1.1f, 0, false},
                       {"just outside bottom", 0, -1.1f, false}};
    cat->setPositionX(300);
    for (const auto& place : cases) {
        SCOPED_TRACE(place.name);
        clearEvents();
        cat->clearTracks();
        cat->setAnimation(Cat::kSceneTrack, "idle1", true);
        engine::Rect hit = cat->tapRectangle();
        tap({hit.midX() + place.dx * hit.size.width / 2, hit.midY() + place.dy * hit.size.height / 2});
        bool meowed = animationOn(Cat::kReactionTrack) == "idle1_meow_hand_on_side";
        EXPECT_EQ(meowed, place.meows);
        EXPECT_EQ(soundsNamed("res/touchcat.mp3").size(), place.meows ? 1u : 0u);
        EXPECT_EQ(animationOn(Cat::kSceneTrack), place.meows ? "" : "idle1");
    }
}

TEST_F(CatTest, TapOnTheCatAwayFromTheColumnDoesNothing) {
    cat->setPositionX(300);
    tap(cat->position());
    EXPECT_EQ(animationOn(Cat::kReactionTrack), "");
    EXPECT_TRUE(soundsNamed("res/touchcat.mp3").empty());
}

TEST_F(CatTest, InTheTitleMenuTheTappedCatMeowsWithItsHat) {
    settings().setBool(keys::kIsMainMenu, true);
    tap(cat->tapRectangle().origin + engine::Vec2(1, 1));
    EXPECT_EQ(animationOn(Cat::kReactionTrack), "idle1_meow_with_hat");
}

TEST_F(CatTest, AMovingCatIgnoresTaps) {
    // The jumping scene's last jump: its completion on track 12 starts the walk.
    cat->setAnimation(12, "jump2", false);
    cat->runAction(engine::JumpBy::create(1.0f, {100, 0}, 40, 1));
    frame();
    tap({origin().x + 80, cat->position().y});
    EXPECT_EQ(animationOn(12), "jump2");
    EXPECT_TRUE(soundsNamed("res/touchcat.mp3").empty());
    run(1.2);
    tap({origin().x + 80, cat->position().y});
    EXPECT_EQ(animationOn(Cat::kReactionTrack), "idle1_meow_hand_on_side") << "standing again";
}

TEST_F(CatTest, TheListenerClaimsEveryTouchButLetsOthersSeeIt) {
    ASSERT_EQ(cat->touchListeners().size(), 1u);
    const auto& listener = cat->touchListeners()[0];
    EXPECT_FALSE(listener->swallowsTouches());
    engine::Touch far;
    far.location = {origin().x + 400, origin().y + 250};
    EXPECT_TRUE(listener->onTouchBegan(&far));
}

TEST_F(CatTest, LeavingTheSceneRemovesTheListener) {
    engine::RefPtr<Cat> keep(cat);
    cat->removeFromParent();
    EXPECT_TRUE(cat->touchListeners().empty());
}

}  // namespace

namespace {

class GeneratedCatTest : public gametest::GameTest {};

TEST_F(GeneratedCatTest, HasEveryAnimationTheGamePlays) {
    if (!std::filesystem::exists(assetDir / "res" / "cat.json"))
        GTEST_SKIP() << "the cat is not generated in this tree yet";
    startSceneWithLayer();
    auto* cat = Cat::createCat("res/cat.json", "res/cat.atlas", 0.15f);
    ASSERT_FALSE(cat->isEmpty());
    for (const char* name : gametest::kCatAnimations) EXPECT_TRUE(cat->hasAnimation(name)) << name;
    scene()->addChild(cat);
    cat->setPosition(origin().x + 80, origin().y + 60);
    frame();
    EXPECT_GT(cat->boundingBox().size.width, 0) << "something to tap";
}

}  // namespace
