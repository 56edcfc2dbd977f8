// The diploma ceremony on the virtual clock: the count and colour per letter and case, the
// timeline, and the photo.
#include "game/rewards/Diploma.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Label.h"
#include "game/app/Utilities.h"
#include "game/common/Cat.h"
#include "tests/game/FlowSettings.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestCat.h"

namespace {

using gametest::runningSceneIs;

class DiplomaTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gametest::writeTestCat(*this);
    }

    Diploma* startCeremony(int wordNumber, bool capitals) {
        settings().setInt(keys::kWhichLetter, wordNumber);
        settings().setBool(keys::kIsCaps, capitals);
        settings().setBool(keys::kInfiniteMode, false);
        settings().setInt(keys::kCurrentProgress, 10);
        clearEvents();
        diploma = Diploma::createScene();
        startScene(diploma);
        return diploma;
    }
    std::string cardLetter() const {
        for (engine::Node* child : diploma->diplomaCard()->children())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->string();
        return "";
    }
    std::vector<double> timesOf(const std::string& file) const {
        std::vector<double> times;
        for (const gametest::PlayedSound& sound : soundsNamed(file))
            times.push_back(sound.time);
        return times;
    }

    Diploma* diploma = nullptr;
};

TEST_F(DiplomaTest, EachDiplomaAdvancesTheLettersCountAndColoursTheCard) {
    struct Case {
        int before, after;
        engine::Color tint;
    };
    const Case cases[] = {
        {0, 1, {0, 153, 255}},  {1, 2, {51, 204, 51}},   {2, 3, {255, 102, 0}},
        {3, 4, {242, 77, 140}}, {4, 0, {153, 102, 255}},
    };
    for (bool capitals : {true, false}) {
        int flag = capitals ? 1 : 0;
        for (const Case& c : cases) {
            settings().setInt(keys::levelCard(flag, 2), c.before);
            settings().setInt(keys::levelCard(1 - flag, 2), 3);
            startCeremony(29, capitals);  // C of world 2
            EXPECT_EQ(settings().getInt(keys::levelCard(flag, 2)), c.after);
            EXPECT_EQ(settings().getInt(keys::levelCard(1 - flag, 2)), 3) << "the other case";
            EXPECT_EQ(diploma->diplomaCard()->color(), c.tint) << c.before;
            EXPECT_EQ(countOf("flush"), 1) << "flushed at once";
            EXPECT_EQ(cardLetter(), capitals ? "C" : "c");
        }
    }
}

TEST_F(DiplomaTest, TheJourneysWordNumberGivesTheLetterInEveryWorld) {
    struct Case {
        int wordNumber;
        int letterPosition;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {27, 0}, {53, 0}, {2, 1}, {29, 2}, {26, 25}, {78, 25}};
    for (const Case& c : cases) {
        startCeremony(c.wordNumber, true);
        EXPECT_EQ(diploma->letterPosition(), c.letterPosition) << c.wordNumber;
        EXPECT_EQ(cardLetter(), std::string(1, char('A' + c.letterPosition))) << c.wordNumber;
        EXPECT_EQ(settings().getInt(keys::levelCard(1, c.letterPosition)), 1) << c.wordNumber;
        settings().setInt(keys::levelCard(1, c.letterPosition), 0);
    }
}

TEST_F(DiplomaTest, ADamagedCountStartsOverSilently) {
    struct Case {
        int stored, after;
    };
    for (Case c : {Case{17, 0}, Case{-3, 1}}) {
        settings().setInt(keys::levelCard(1, 0), c.stored);
        startCeremony(1, true);
        EXPECT_EQ(countOf("warning"), 0);
        EXPECT_EQ(settings().getInt(keys::levelCard(1, 0)), c.after);
    }
}

TEST_F(DiplomaTest, TheCeremonyRunsOnItsTimeline) {
    settings().setFloat(keys::kCharacterPosition, 2000);
    settings().setFloat(keys::kBackgroundPosition, -1920);
    startCeremony(5, true);
    double start = director->time() - gametest::kFrame;
    EXPECT_TRUE(settings().getBool(keys::kIsMainMenu));
    EXPECT_FALSE(settings().getBool(keys::kSkipProgress));  // the bar took it at entry
    EXPECT_EQ(timesOf("res/applause.mp3").size(), 1u);
    EXPECT_EQ(timesOf("res/here_diploma.mp3").size(), 1u);
    // The cat stands 142 left of the screen's middle column, and the card comes to rest 62
    // right of the centre.
    float centreX = origin().x + visible().width / 2;
    auto catOnScreen = [&] {
        return diploma->worldLayer()->position().x + diploma->cat()->position().x;
    };
    EXPECT_FLOAT_EQ(catOnScreen(), -1920 + 2000 + visible().width / 2 - 142);
    run(2.1);
    EXPECT_NEAR(diploma->diplomaCard()->position().x, centreX + 62, 0.01f);

    // The photo's pictures were decoded in the background: the flash's frame waits for none.
    run(start + 12.65 - director->time());
    for (const char* picture : {"res/photo.png", "res/circle.png"}) {
        ASSERT_TRUE(engine::TextureCache::shared().contains(picture)) << picture;
        EXPECT_TRUE(engine::TextureCache::shared().get(picture)->hasPixels()) << picture;
    }

    // The camera takes the photo in the frame before the flash; on screen the cat stays put
    // until the flash.
    for (int frames = 0; !diploma->photo() && frames < 10; ++frames) {
        EXPECT_TRUE(diploma->cat()->isVisible());
        EXPECT_FLOAT_EQ(catOnScreen(), -1920 + 2000 + visible().width / 2 - 142);
        frame();
    }

    run(start + 12.75 - director->time());
    std::vector<double> chimes = timesOf("res/bonus.mp3");
    ASSERT_EQ(chimes.size(), 3u);
    const double chimeTimes[] = {5.5, 5.75, 6.0};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(chimes[i] - start, chimeTimes[i], 0.02) << i;
    for (engine::Node* child : diploma->diplomaCard()->children())
        if (dynamic_cast<engine::Sprite*>(child)) {
            EXPECT_EQ(child->color(), Diploma::kStarGold);
        }
    EXPECT_NEAR(timesOf("res/here_photo.mp3").at(0) - start, 6.8 + 3.75, 0.02);
    ASSERT_EQ(timesOf("res/camera.mp3").size(), 1u);
    EXPECT_NEAR(timesOf("res/camera.mp3")[0] - start, 12.7, 0.02);

    // The photo: the snapshot clipped to the photo's shape over its frame, both tilted.
    ASSERT_NE(diploma->photo(), nullptr);
    EXPECT_EQ(diploma->photo()->zOrder(), 6000);
    EXPECT_EQ(diploma->photoFrame()->zOrder(), 5000);
    EXPECT_FLOAT_EQ(diploma->photo()->rotation(), 5);
    EXPECT_FLOAT_EQ(diploma->photoFrame()->rotation(), 5);
    EXPECT_FLOAT_EQ(diploma->photo()->scale(), 0.65f);
    EXPECT_FLOAT_EQ(diploma->photoFrame()->scale(), 0.7f);
    auto* stencil = dynamic_cast<engine::Sprite*>(diploma->photo()->stencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->textureName(), "res/photo.png");
    EXPECT_TRUE(diploma->snapshot()->isFlippedY());
    EXPECT_EQ(diploma->snapshot()->parent(), diploma->photo());
    // Drawn with its own transform only, the cat stands beside its card in the photo.
    EXPECT_FLOAT_EQ(diploma->cat()->position().x, centreX - 62);
    EXPECT_FALSE(diploma->cat()->isVisible());
    EXPECT_FALSE(diploma->diplomaCard()->isVisible());

    run(start + 15.55 - director->time());
    EXPECT_EQ(scene(), diploma);
    run(0.1);
    EXPECT_TRUE(runningSceneIs(scene(), SceneId::Level));
    EXPECT_TRUE(settings().getBool(keys::kIsFromDiploma));
    EXPECT_FALSE(settings().getBool(keys::kIsMainMenu));
}

TEST_F(DiplomaTest, TheHatDropsAfterTheThirdChime) {
    startCeremony(1, true);
    run(6.15);
    EXPECT_EQ(diploma->cat()->current(56), nullptr);
    EXPECT_EQ(diploma->chimeCount(), 3);
    run(0.1);
    ASSERT_NE(diploma->cat()->current(56), nullptr);
    EXPECT_EQ(diploma->cat()->current(56)->animationName(), "graduated_5-jump");
    run(0.6);
    EXPECT_EQ(countOf("warning"), 0);
}

}  // namespace
