// Every back, home and close button of the game, pressed on the real process, opens the scene
// it should; jumping's home button also stops the music, which the scene's exit starts again.

#include <functional>

#include "Playthrough.h"

namespace {

using nlohmann::json;

// One row of the table below, run as its own test: reach brings the game to the button, the press
// follows, and opens is compared exactly with the scene name reported afterwards. A reach that
// returns false fails the test before anything is pressed.
struct ButtonCase {
    const char* name;
    std::function<bool(bots::Bot&)> reach;  // brings the scene with the button on screen
    const char* button;                     // its picture; null: the top-left back or home
    const char* opens;
};

// Starts the journey of world 1's first letter and lets the bot play until the station comes up,
// giving up after 120 seconds of game time. Stations come in the journey's order, so asking for
// "Puzzles" means the bot first plays through Jumping, Spelling and Tracing. The && chain stops at
// the first step that fails.
bool reachWorldStation(bots::Bot& bot, const char* station) {
    return bot.openMap(1) && bot.startLetter(0) && bot.playUntil(station, 120);
}

// Gets to the title by way of the hub and its back button, so the hub has already been entered
// once when this returns.
bool reachTitle(bots::Bot& bot) {
    if (!bot.goToHub() || !bot.tapBack() || !bot.playUntil("MainMenu", 2)) return false;
    // The buttons rise in from below the screen.
    bot.wait(1);
    return true;
}

// The first field of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
const ButtonCase kButtons[] = {
    {"HubHome", [](bots::Bot& bot) { return bot.goToHub(); }, nullptr, "MainMenu"},
    {"MapBack", [](bots::Bot& bot) { return bot.openMap(1); }, nullptr, "MainMenu2"},
    {"FreeJumpingHome", [](bots::Bot& bot) { return bot.openActivity("Jumping"); }, nullptr,
     "MainMenu2"},
    {"WorldJumpingHome", [](bots::Bot& bot) { return reachWorldStation(bot, "Jumping"); }, nullptr,
     "MainMenu2"},
    {"FreeSpellingHome", [](bots::Bot& bot) { return bot.openActivity("Spelling"); }, nullptr,
     "MainMenu2"},
    {"WorldSpellingHome", [](bots::Bot& bot) { return reachWorldStation(bot, "Spelling"); },
     nullptr, "MainMenu2"},
    {"FreePuzzlesHome", [](bots::Bot& bot) { return bot.openActivity("Puzzles"); }, nullptr,
     "MainMenu2"},
    {"WorldPuzzlesHome", [](bots::Bot& bot) { return reachWorldStation(bot, "Puzzles"); }, nullptr,
     "MainMenu2"},
    {"PracticeTracingHome",
     [](bots::Bot& bot) {
         return bot.openActivity("MenuTrace") && bot.tapButton("res/bt_tracing_practice") &&
                bot.playUntil("Tracing", 2);
     },
     nullptr, "MenuTrace"},
    {"ExpertTracingHome",
     [](bots::Bot& bot) {
         return bot.openActivity("MenuTrace") && bot.tapButton("res/bt_tracing_expert") &&
                bot.playUntil("Tracing", 2);
     },
     nullptr, "MenuTrace"},
    {"WorldTracingHome", [](bots::Bot& bot) { return reachWorldStation(bot, "Tracing"); }, nullptr,
     "MainMenu2"},
    {"TracingMenuBack", [](bots::Bot& bot) { return bot.openActivity("MenuTrace"); }, nullptr,
     "MainMenu2"},
    {"FlashcardMenuBack", [](bots::Bot& bot) { return bot.openActivity("MenuFlash"); }, nullptr,
     "MainMenu2"},
    {"FlashcardsBack",
     [](bots::Bot& bot) {
         return bot.openActivity("MenuFlash") && bot.tapButton("res/bt_set1") &&
                bot.playUntil("Flashcards", 2);
     },
     nullptr, "MenuFlash"},
    {"MoreGamesHome",
     [](bots::Bot& bot) {
         return reachTitle(bot) && bot.tapButton("res/btnMoreGamesInvisible.png") &&
                bot.playUntil("MoreGames", 2);
     },
     nullptr, "MainMenu"},
    {"ReviewClose",
     [](bots::Bot& bot) {
         // The hub asks for a review on its fifth entry.
         if (!reachTitle(bot)) return false;
         // Written only after reachTitle, because that passes through the hub itself; the tap on
         // play is then the entry that meets this value.
         bot.send("set int nbLaunches 5");
         return bot.tapButton("res/bt_play.png") && bot.playUntil("Review", 2);
     },
     "res/review_close.png", "MainMenu"},
};

class BackButton : public e2e::Playthrough, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(BackButton, OpensItsScene) {
    const ButtonCase& row = GetParam();
    ASSERT_TRUE(row.reach(bot())) << "did not reach the button; now in " << bot().scene();
    // Kept before the press, since afterwards the bot reports the new scene and a failure message
    // could no longer say where the button was.
    std::string from = bot().scene();
    bot().wait(0.5);
    // Only ReviewClose names a picture; the rows with null go through tapBack.
    ASSERT_TRUE(row.button ? bot().tapButton(row.button) : bot().tapBack()) << "in " << from;
    bot().wait(0.2);
    EXPECT_EQ(bot().scene(), row.opens) << "from " << from;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BackButton, ::testing::ValuesIn(kButtons),
                         [](const auto& row) { return std::string(row.param.name); });

// The two flags are independent, and all four combinations are run.
struct MusicCase {
    const char* name;
    bool muted;
    bool world;  // the journey's first station instead of free play
};

class JumpingMusic : public e2e::Playthrough, public ::testing::WithParamInterface<MusicCase> {};

// Takes the game's music events from the moment of the home press and compares them, in order,
// with the expected list.
TEST_P(JumpingMusic, HomeStopsItAndLeavingStartsItAgainUnlessMuted) {
    const MusicCase& row = GetParam();
    ASSERT_TRUE(bot().goToHub());
    if (row.muted) {
        // The button is a toggle, so this relies on the music being on at the start; the check of
        // mute_music below confirms which way it went.
        ASSERT_TRUE(bot().tapMusic());
        bot().wait(0.2);
        ASSERT_TRUE(bot().boolSetting("mute_music"));
    }
    if (row.world) {
        ASSERT_TRUE(reachWorldStation(bot(), "Jumping"));
    } else {
        ASSERT_TRUE(bot().openActivity("Jumping"));
    }
    bot().wait(2);
    // Read before the tap, so that a stop logged at the very time of the press still passes the
    // filter below.
    double pressed = bot().time();
    ASSERT_TRUE(bot().tapBack());
    bot().wait(0.5);
    EXPECT_EQ(bot().scene(), "MainMenu2");

    std::vector<std::string> after;  // music actions since the press, "stop" or the played file
    for (const json& event : eventsOf("music")) {
        // The log covers the whole run, including music started in the hub and by jumping itself;
        // only events from the press onwards count.
        if (event.value("t", 0.0) < pressed) continue;
        std::string action = event.value("action", "");
        if (action == "stop") after.push_back("stop");
        if (action == "play") after.push_back(event.value("file", ""));
    }
    // The stop is expected even when muted: a muted run must give exactly {"stop"}, an unmuted one
    // {"stop", "res/music.mp3"}. A second stop, another file or the reverse order fails.
    std::vector<std::string> expected = {"stop"};
    if (!row.muted) expected.push_back("res/music.mp3");
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(MusicOnAndOff, JumpingMusic,
                         ::testing::Values(MusicCase{"FreePlayPlaying", false, false},
                                           MusicCase{"FreePlayMuted", true, false},
                                           MusicCase{"JourneyPlaying", false, true},
                                           MusicCase{"JourneyMuted", true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
