// The title menu: the jingle and the delayed music once per launch, the launch counters and the
// rating call, and what each button does.
#include "game/app/AppDelegate.h"
#include "game/app/SettingsKeys.h"
#include "game/common/Cat.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu2.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

using engine::MenuItem;

class MainMenuTest : public menustest::MenusTest {
  protected:
    MainMenu* startMenu() { return start<MainMenu>(SceneId::MainMenu); }
    // The button of the title menu's one menu with that tag.
    MenuItem* button(MainMenu* menu, int tag) {
        for (engine::Node* child : menu->frontLayer()->children())
            if (auto* buttons = dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : buttons->children())
                    if (item->tag() == tag) return static_cast<MenuItem*>(item);
        ADD_FAILURE() << "no button " << tag;
        return nullptr;
    }
    // Lets the buttons rise into view.
    void settle() { run(0.6); }
};

TEST_F(MainMenuTest, JingleAndDelayedMusicOnTheFirstDisplayOfALaunchOnly) {
    startMenu();
    double shown = director->time() - gametest::kFrame;
    EXPECT_EQ(soundsNamed("res/intro.mp3").size(), 1u);
    EXPECT_TRUE(settings().getBool(keys::kPlayedIntro));
    run(3.85);
    EXPECT_TRUE(musicStarts().empty());
    run(0.1);
    ASSERT_EQ(musicStarts().size(), 1u);
    EXPECT_NEAR(musicStarts()[0] - shown, 3.9, 1.5 * gametest::kFrame);

    // Shown again in the same launch: neither the jingle nor a music start.
    clearEvents();
    navigation::goTo(SceneId::MainMenu);
    run(5);
    EXPECT_TRUE(soundsNamed("res/intro.mp3").empty());
    EXPECT_TRUE(musicStarts().empty());

    // The next launch plays them again (the music also comes back as the old menu is left).
    AppDelegate::applyLaunchSettings(settings());
    director->audio().stopMusic();
    navigation::goTo(SceneId::MainMenu);
    frame();
    shown = director->time() - gametest::kFrame;
    EXPECT_EQ(soundsNamed("res/intro.mp3").size(), 1u);
    director->audio().stopMusic();
    clearEvents();
    run(4.5);
    ASSERT_EQ(musicStarts().size(), 1u);
    EXPECT_NEAR(musicStarts()[0] - shown, 3.9, 1.5 * gametest::kFrame);
}

TEST_F(MainMenuTest, MutedMusicStaysOffButTheJinglePlays) {
    settings().setBool(keys::kMuteMusic, true);
    startMenu();
    run(5);
    EXPECT_EQ(soundsNamed("res/intro.mp3").size(), 1u);
    EXPECT_TRUE(musicStarts().empty());
}

struct CountCase {
    int hubEntries, displays;  // stored before the display
    int hubEntriesAfter;       // "nbLaunches" clamped to 4
    bool ratingCall;           // on every tenth display ever
};

TEST_F(MainMenuTest, CountsDisplaysClampsHubEntriesAndAsksForARatingEveryTenth) {
    const CountCase cases[] = {
        {0, 0, 0, false}, {3, 8, 3, false},   {4, 9, 4, true},     {5, 10, 4, false},
        {7, 19, 4, true}, {100, 29, 4, true}, {-2, 98, -2, false},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "nbLaunches " << c.hubEntries << ", total " << c.displays);
        settings().setInt(keys::kNbLaunches, c.hubEntries);
        settings().setInt(keys::kNbLaunchesTotal, c.displays);
        clearEvents();
        startMenu();
        EXPECT_EQ(settings().getInt(keys::kNbLaunches), c.hubEntriesAfter);
        EXPECT_EQ(settings().getInt(keys::kNbLaunchesTotal), c.displays + 1);
        EXPECT_EQ(hostCalls("showReview"), c.ratingCall ? 1 : 0);
        std::vector<std::string> lines = logLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "SHOW REVIEW TAPPED"),
                  c.ratingCall ? 1 : 0);
    }
}

TEST_F(MainMenuTest, DisplayCountAtTheTopOfIntStartsOver) {
    settings().setInt(keys::kNbLaunchesTotal, std::numeric_limits<int>::max());
    startMenu();
    EXPECT_EQ(settings().getInt(keys::kNbLaunchesTotal), 1);
}

// Both taps of a quick double tap reach the title menu before the hub replaces it.
TEST_F(MainMenuTest, DoubleTapOnPlayOpensOneHub) {
    MainMenu* menu = startMenu();
    settle();
    engine::Vec2 play = centreOf(menu->playButton());
    for (int i = 0; i < 2; ++i) {
        director->queueTouch(engine::TouchPhase::Began, play);
        director->queueTouch(engine::TouchPhase::Ended, play);
    }
    frame();
    EXPECT_FALSE(menu->playButton()->isEnabled());
    frames(3);
    EXPECT_TRUE(inScene(SceneId::MainMenu2));
    EXPECT_EQ(entered("MainMenu2"), 1);
    EXPECT_EQ(soundsNamed("res/buttons.mp3").size(), 1u);
}

struct ButtonCase {
    int tag;
    SceneId opens;  // MainMenu: the title menu stays
    int addresses;  // store pages opened
};

TEST_F(MainMenuTest, EveryButtonClicksResetsTheGameAndDoesItsOwnThing) {
    StoreLinks links;
    links.storePage = "https://example.org/letterpaws-store";
    StoreLinks::setShared(links);
    const ButtonCase cases[] = {
        {MainMenu::kPlayTag, SceneId::MainMenu2, 0},
        {MainMenu::kMoreGamesTag, SceneId::MoreGames, 0},
        {MainMenu::kRateTag, SceneId::MainMenu, 1},
        {MainMenu::kMailTag, SceneId::MainMenu, 0},
        {MainMenu::kWebTag, SceneId::MainMenu, 0},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag);
        MainMenu* menu = startMenu();
        settle();
        settings().setBool(keys::kInfiniteMode, false);
        settings().setInt(keys::kCurrentStep, 1);
        clearEvents();
        tapOn(button(menu, c.tag));
        frames(2);
        EXPECT_TRUE(inScene(c.opens));
        EXPECT_EQ(soundsNamed("res/buttons.mp3").size(), 1u);
        EXPECT_TRUE(settings().getBool(keys::kInfiniteMode));
        EXPECT_EQ(settings().getInt(keys::kCurrentStep), 0);
        std::vector<std::string> opened = openedAddresses();
        ASSERT_EQ(int(opened.size()), c.addresses);
        if (c.addresses) {
            EXPECT_EQ(opened[0], "https://example.org/letterpaws-store");
        }
    }
}

TEST_F(MainMenuTest, SetsItsKeysAndClearsTheHatWhenLeft) {
    settings().setInt(keys::kCurrentWorld, 3);
    MainMenu* menu = startMenu();
    EXPECT_TRUE(settings().getBool(keys::kIsMainMenu));
    EXPECT_TRUE(settings().getBool(keys::kHideGround));
    EXPECT_EQ(settings().getInt(keys::kCurrentWorld), 1);
    EXPECT_EQ(director->audio().musicVolume(), 1.0f);
    ASSERT_NE(menu->cat(), nullptr);
    EXPECT_EQ(menu->cat()->current(Cat::kSceneTrack) ? 1 : 0, 1);
    navigation::goTo(SceneId::MainMenu2);
    frame();
    EXPECT_FALSE(settings().getBool(keys::kIsMainMenu));
    // Left before the delayed start: the music comes back on the way out.
    EXPECT_EQ(musicStarts().size(), 1u);
}

TEST_F(MainMenuTest, LayoutFollowsTheVisibleArea) {
    for (engine::Size screen : {gametest::kWideScreen, gametest::kTabletScreen}) {
        makeDirector(screen);
        MainMenu* menu = startMenu();
        settle();
        engine::Vec2 o = origin();
        engine::Size v = visible();
        EXPECT_EQ(menu->playButton()->position(),
                  (engine::Vec2{o.x + v.width / 2, o.y + v.height / 2}));
        EXPECT_EQ(menu->cat()->position(),
                  (engine::Vec2{o.x + v.width / 2 - 120, o.y + v.height / 2 + 10}));
        // The small buttons have risen 5 points above the bottom edge, 36 points apart.
        MenuItem* rate = button(menu, MainMenu::kRateTag);
        MenuItem* mail = button(menu, MainMenu::kMailTag);
        EXPECT_NEAR(rate->boundingBox().minY(), o.y + 5, 1e-3);
        EXPECT_NEAR(mail->position().x - rate->position().x, 36, 1e-3);
        EXPECT_EQ(button(menu, MainMenu::kMoreGamesTag)->opacity(), 0);
        engine::Rect music = menu->musicButton()->boundingBox();
        EXPECT_NEAR(music.maxX(), o.x + v.width - 7, 1e-3);
        EXPECT_NEAR(music.maxY(), o.y + v.height - 7, 1e-3);
    }
}

}  // namespace
