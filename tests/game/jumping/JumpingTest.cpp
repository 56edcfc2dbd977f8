// The jumping scene played tap by tap: the tap band, the row, the hand-overs, the alphabet-song
// finale, and the bonus groups.
#include "game/activities/jumping/Jumping.h"

#include <map>
#include <regex>
#include <set>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "game/app/Utilities.h"
#include "game/common/Cat.h"
#include "game/common/ProgressSlide.h"
#include "tests/game/FlowSettings.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestCat.h"

namespace {

using gametest::runningSceneIs;

class JumpingTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gametest::writeTestCat(*this);
    }

    Jumping* startJourney(int world, int letterPosition, int step) {
        gametest::startJourneySettings(settings(), world, letterPosition, step, origin().x + 80, 0);
        return start();
    }
    Jumping* startFreePlay(int world = 1) {
        gametest::startFreePlaySettings(settings(), world, origin().x + 80);
        return start();
    }
    Jumping* start() {
        jumping = Jumping::createScene();
        startScene(jumping);
        clearEvents();
        return jumping;
    }

    engine::Vec2 inBand(float offset = 200) const {
        return {origin().x + offset, origin().y + 100};
    }
    // One tap in the band, then the whole 1 s jump.
    void jumpOnce() {
        tap(inBand());
        run(1.05);
    }
    int particlesIn(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->children())
            count += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return count;
    }
    engine::ParticleSystem* lastParticlesIn(engine::Node* parent) const {
        engine::ParticleSystem* last = nullptr;
        for (engine::Node* child : parent->children())
            if (auto* burst = dynamic_cast<engine::ParticleSystem*>(child)) last = burst;
        return last;
    }
    // Bonus groups in creation order: consecutive pictures with the same tag.
    std::vector<std::vector<engine::Sprite*>> bonusGroups() const {
        std::vector<std::vector<engine::Sprite*>> groups;
        for (engine::Sprite* bonus : jumping->bonusSprites()) {
            if (groups.empty() || groups.back().front()->tag() != bonus->tag())
                groups.emplace_back();
            groups.back().push_back(bonus);
        }
        return groups;
    }

    Jumping* jumping = nullptr;
};

TEST_F(JumpingTest, OnlyTapsThatBeginInTheBandJump) {
    struct Case {
        float downAt, moveTo;
        int jumps;
    };
    const Case cases[] = {
        {104, 104, 0},
        {105, 105, 1},
        {230, 230, 1},
        {360, 360, 1},
        {361, 361, 0},
        // Where the finger goes afterwards does not matter: the begin decides.
        {60, 200, 0},
        {400, 200, 0},
    };
    for (const Case& c : cases) {
        startFreePlay();
        touch(engine::TouchPhase::Began, inBand(c.downAt));
        touch(engine::TouchPhase::Moved, inBand(c.moveTo));
        run(1.1);
        touch(engine::TouchPhase::Moved, inBand(c.moveTo + 1));
        touch(engine::TouchPhase::Ended, inBand(c.moveTo + 1));
        // A held finger jumps again once the cat has landed, so an accepted touch gives two.
        EXPECT_EQ(jumping->jumpCount(), c.jumps * 2) << "down at " << c.downAt;
    }
}

TEST_F(JumpingTest, TapsWhileTheCatIsInTheAirAreIgnored) {
    startJourney(1, 0, 0);
    float startX = jumping->cat()->position().x;
    tap(inBand());
    run(0.4);
    tap(inBand());
    run(0.4);
    tap(inBand(300));
    EXPECT_EQ(jumping->jumpCount(), 1);
    run(0.3);
    EXPECT_NEAR(jumping->cat()->position().x, startX + Jumping::kJumpLength, 0.01f);
    jumpOnce();
    EXPECT_EQ(jumping->jumpCount(), 2);
}

TEST_F(JumpingTest, WorldModeJumpsEightTimesOverTheJourneysLetter) {
    startJourney(2, 2, 0);  // C in world 2
    ASSERT_EQ(jumping->letterSprites().size(), 8u);
    for (engine::Sprite* letter : jumping->letterSprites()) {
        EXPECT_EQ(letter->textureName(), "res/grobo_3.png");
        EXPECT_EQ(letter->tag(), 2);
    }
    float startX = jumping->cat()->position().x;
    for (int i = 0; i < 8; ++i)
        jumpOnce();
    EXPECT_EQ(settings().getInt(keys::kCurrentProgress), 2);
    EXPECT_FLOAT_EQ(jumping->progressBar()->targetFraction(), 0.134f);
    EXPECT_EQ(soundsNamed("res/3q.mp3").size(), 7u);
    EXPECT_EQ(soundsNamed("res/3e.mp3").size(), 1u);
    float afterEight = jumping->cat()->position().x;
    EXPECT_NEAR(afterEight, startX + 8 * Jumping::kJumpLength, 0.01f);

    // The cat walks on after the last jump; later taps move nothing and add no progress.
    clearEvents();
    for (int i = 0; i < 3; ++i)
        tap(inBand());
    EXPECT_EQ(settings().getInt(keys::kCurrentProgress), 2);
    EXPECT_TRUE(soundsNamed("res/3q.mp3").empty());
    EXPECT_TRUE(soundsNamed("res/3e.mp3").empty());
}

TEST_F(JumpingTest, TheJourneyGoesOnAfterTheEighthJumpByStep) {
    struct Case {
        int step;
        double delay;
        SceneId next;
    };
    const Case cases[] = {
        {0, 3.0, SceneId::Spelling},
        {1, 4.0, SceneId::Diploma},
        {2, 3.0, SceneId::Jumping},  // a journey past its end: the scene stays
    };
    for (const Case& c : cases) {
        startJourney(1, 4, c.step);
        // Kept past its replacement, to compare what it stored with where it stopped.
        engine::RefPtr<Jumping> kept(jumping);
        for (int i = 0; i < 7; ++i)
            jumpOnce();
        tap(inBand());
        run(c.delay - 0.1);
        EXPECT_EQ(scene(), jumping) << "step " << c.step;
        EXPECT_EQ(settings().getInt(keys::kCurrentStep), c.step);
        run(0.15);
        EXPECT_EQ(settings().getInt(keys::kCurrentStep), c.step + 1);
        EXPECT_TRUE(runningSceneIs(scene(), c.next)) << "step " << c.step;
        // The next scene continues the landscape where this one left it.
        if (c.next == SceneId::Jumping) continue;  // still walking on
        EXPECT_FLOAT_EQ(settings().getFloat(keys::kBackgroundPosition),
                        kept->worldLayer()->position().x);
        EXPECT_FLOAT_EQ(settings().getFloat(keys::kCharacterPosition), kept->cat()->position().x);
        EXPECT_GT(settings().getFloat(keys::kCharacterPosition), origin().x + 80 + 8 * 260);
    }
}

TEST_F(JumpingTest, FreePlayJumpsTheAlphabetThenSingsAndStartsOver) {
    startFreePlay();
    ASSERT_EQ(jumping->letterSprites().size(), 26u);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(jumping->letterSprites()[size_t(i)]->textureName(),
                  engine::stringf("res/grobo_%i.png", i + 1));
    for (int i = 0; i < 25; ++i)
        jumpOnce();
    tap(inBand());
    double lastJump = director->time();
    std::vector<std::string> spoken;
    const std::regex letterSound("res/[0-9]+s\\.mp3");
    for (const gametest::PlayedSound& sound : sounds())
        if (std::regex_match(sound.file, letterSound)) spoken.push_back(sound.file);
    ASSERT_EQ(spoken.size(), 26u);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(spoken[size_t(i)], engine::stringf("res/%is.mp3", i + 1));

    // 1 s after the last jump the cat walks to the middle and the camera stops.
    run(lastJump + 1.0 - director->time() - 0.02);
    ASSERT_NE(jumping->cat()->current(1), nullptr);
    EXPECT_EQ(jumping->cat()->current(1)->animationName(), "walk2");
    float layerX = jumping->worldLayer()->position().x;
    run(3.0);
    EXPECT_FLOAT_EQ(jumping->worldLayer()->position().x, layerX);
    EXPECT_NEAR(jumping->worldLayer()->position().x + jumping->cat()->position().x,
                origin().x + visible().width / 2, 0.5f);

    // 3 s later the song starts with 26 labels below the screen.
    run(0.05);
    double songStart = -1;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].type == "music" && events[i].find("file") &&
            std::get<std::string>(*events[i].find("file")) == "res/alphabet.mp3")
            songStart = eventTimes[i];
    EXPECT_NEAR(songStart, lastJump + 1.0 + 3.0, 0.05);
    std::vector<engine::Label*> labels;
    for (engine::Node* child : jumping->worldLayer()->children())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    ASSERT_EQ(labels.size(), 26u);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(labels[size_t(i)]->string(), std::string(1, char('A' + i)));
    EXPECT_EQ(labels[0]->color(), Jumping::kPalette[0]);
    EXPECT_EQ(labels[6]->color(), Jumping::kPalette[0]);  // the song uses six colours only

    // Each label leaves on its beat.
    for (int i : {0, 4, 13, 25}) {
        double leaves = songStart + Jumping::songLabelDelay(i);
        float startX = labels[size_t(i)]->position().x;
        run(leaves - director->time() - 0.05);
        EXPECT_FLOAT_EQ(labels[size_t(i)]->position().x, startX) << "label " << i;
        run(0.1);
        EXPECT_LT(labels[size_t(i)]->position().x, startX) << "label " << i;
    }

    // Taps after Z only make notes.
    int notes = particlesIn(jumping->worldLayer());
    tap(inBand());
    EXPECT_EQ(jumping->jumpCount(), 27);
    EXPECT_EQ(jumping->soundCount(), 26);
    EXPECT_EQ(particlesIn(jumping->worldLayer()), notes + 1);

    run(songStart + Jumping::kSongLength - director->time() - 0.05);
    EXPECT_EQ(scene(), jumping);
    run(0.1);
    EXPECT_NE(scene(), jumping);
    EXPECT_TRUE(runningSceneIs(scene(), SceneId::Jumping));
    EXPECT_EQ(settings().getInt(keys::kReturnType), 4);
}

TEST_F(JumpingTest, BonusGroupsStandOverEveryOtherLetterWithTheWorldsSpacing) {
    struct Case {
        int world;
        float pitch;
        const char* kind;
    };
    const Case cases[] = {{1, 35, "star"}, {2, 35, "candy"}, {3, 44, "heart"}};
    for (const Case& c : cases) {
        startFreePlay(c.world);
        auto groups = bonusGroups();
        ASSERT_EQ(groups.size(), 13u) << "world " << c.world;
        std::set<size_t> sizes;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& group = groups[g];
            sizes.insert(group.size());
            ASSERT_TRUE(group.size() == 1 || group.size() == 3 || group.size() == 5);
            EXPECT_EQ(group.front()->tag(), int(g % 8));
            EXPECT_EQ(group.front()->textureName(),
                      engine::stringf("res/bonus_%s_%i.png", c.kind, int(g % 8) + 1));
            for (size_t i = 1; i < group.size(); ++i)
                EXPECT_FLOAT_EQ(group[i]->position().x - group[i - 1]->position().x, c.pitch);
            float middle = group[group.size() / 2]->position().x;
            EXPECT_FLOAT_EQ(middle, jumping->letterSprites()[2 * g]->position().x);
        }
        EXPECT_GT(sizes.size(), 1u) << "the draw gives more than one group size";
    }
}

TEST_F(JumpingTest, CandyWorldKeepsTheBonusJitterAtTwenty) {
    // The base height of a group: outer pictures of three and single ones stand on it; of five,
    // the even slots start 7.5 below it.
    auto jitters = [this](int world) {
        std::vector<float> found;
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            engine::Random::shared().seed(seed);
            startFreePlay(world);
            for (const auto& group : bonusGroups()) {
                float y = group.front()->position().y + (group.size() == 5 ? 7.5f : 0);
                found.push_back(y - origin().y - 155);
            }
        }
        return found;
    };
    float highest = 0;
    for (float jitter : jitters(1))
        highest = std::max(highest, jitter);
    EXPECT_GT(highest, 20.0f) << "other worlds draw up to 29";
    for (float jitter : jitters(2)) {
        // One frame of the wave has run: 0.1 points.
        EXPECT_GE(jitter, -0.15f);
        EXPECT_LE(jitter, 20.15f);
    }
}

TEST_F(JumpingTest, BonusesTheCatTouchesOrPassesAreCollected) {
    startJourney(3, 0, 0);
    auto groups = bonusGroups();
    ASSERT_FALSE(groups.empty());
    engine::Sprite* behind = groups[0].front();
    engine::Sprite* ahead = groups.back().front();
    float catX = jumping->cat()->position().x;
    // Far above the cat but behind it: collected all the same.
    behind->setPosition(catX - 1, jumping->cat()->position().y + 300);
    frame();
    EXPECT_FALSE(behind->isVisible());
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_EQ(soundsNamed("res/bonus.mp3").size(), 1u);
    engine::ParticleSystem* burst = lastParticlesIn(jumping->worldLayer());
    ASSERT_NE(burst, nullptr);
    engine::Color tint = Jumping::kPalette[size_t(behind->tag())];
    EXPECT_EQ(burst->startColor(),
              (engine::Color4F{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, 1}));
    EXPECT_EQ(burst->position().x, behind->position().x);
    // Touching: within 35 points.
    ahead->setPosition(catX + 20, jumping->cat()->position().y + 20);
    frame();
    EXPECT_FALSE(ahead->isVisible());
    // A jump over the first letter collects its whole group; hidden pictures stay listed.
    size_t listed = jumping->bonusSprites().size();
    jumpOnce();
    for (engine::Sprite* bonus : groups[0])
        EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(jumping->bonusSprites().size(), listed);
}

TEST_F(JumpingTest, TheHandStandsBesideTheCatOnScreenAtEveryStation) {
    struct Case {
        float catX, layerX;
    };
    // The first station starts at the landscape's beginning; the second far along it.
    const Case cases[] = {{80, 0}, {5280, -5200}};
    for (const Case& c : cases) {
        gametest::startJourneySettings(settings(), 1, 0, 1, c.catX, c.layerX);
        start();
        EXPECT_FLOAT_EQ(jumping->hand()->position().x, 80 + 94) << "cat at " << c.catX;
        EXPECT_LT(jumping->hand()->boundingBox().maxY(), origin().y + 2);  // one frame up
        run(0.7);
        EXPECT_GT(jumping->hand()->boundingBox().maxY(), origin().y + 20);
    }
}

TEST_F(JumpingTest, HomeStopsTheSongAndLeavesForTheHub) {
    startFreePlay();
    engine::Vec2 back = Utilities::topLeftCorner({30, 30});
    tap(back);
    frame();
    EXPECT_TRUE(runningSceneIs(scene(), SceneId::MainMenu2));
    EXPECT_EQ(soundsNamed(kClickSound).size(), 1u);
    EXPECT_TRUE(director->audio().isMusicPlaying());  // the hub's music is back on leaving
}

TEST_F(JumpingTest, SmallLettersComeFromTheSmallPictures) {
    gametest::startFreePlaySettings(settings(), 1, origin().x + 80);
    settings().setBool(keys::kIsCaps, false);
    start();
    EXPECT_EQ(jumping->letterSprites()[0]->textureName(), "res/l_grobo_1.png");
    EXPECT_EQ(jumping->letterSprites()[25]->textureName(), "res/l_grobo_26.png");
}

TEST_F(JumpingTest, ALetterOutsideTheAlphabetIsClampedSilently) {
    gametest::startJourneySettings(settings(), 1, 0, 0, origin().x + 80, 0);
    settings().setInt(keys::kCurrentLetterWorld, 40);
    jumping = Jumping::createScene();
    EXPECT_EQ(countOf("warning"), 0);
    startScene(jumping);
    EXPECT_EQ(jumping->letterSprites()[0]->textureName(), "res/grobo_26.png");
}

}  // namespace

namespace {

// The generated cat and files, not the stand-in: every name the scene forms must exist.
class JumpingWithGeneratedFilesTest : public gametest::GameTest {};

TEST_F(JumpingWithGeneratedFilesTest, AJourneyStationAndAFreePlayRowRunWithoutAWarning) {
    for (bool freePlay : {false, true}) {
        for (int world = 1; world <= 3; ++world) {
            if (freePlay)
                gametest::startFreePlaySettings(settings(), world, origin().x + 80);
            else
                gametest::startJourneySettings(settings(), world, 6, 0, origin().x + 80, 0);
            engine::RefPtr<Jumping> jumping(Jumping::createScene());
            startScene(jumping.get());
            int jumps = freePlay ? 26 : 8;
            for (int i = 0; i < jumps; ++i) {
                tap({origin().x + 200, origin().y + 100});
                while (scene() == jumping.get() && jumping->cat()->numberOfRunningActions() > 0)
                    frame();
            }
            EXPECT_EQ(jumping->jumpCount(), jumps);
            run(freePlay ? 27.0 : 3.1);
            EXPECT_NE(scene(), jumping.get());
            EXPECT_EQ(countOf("warning"), 0)
                << (freePlay ? "free play" : "world mode") << " world " << world;
            clearEvents();
        }
    }
}

}  // namespace
