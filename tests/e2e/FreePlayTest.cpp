// Free play on the real process: every third spelling or puzzle game in a row earns a sticker,
// expert tracing earns one after Z, jumping never does; the board hands back to a new game.

#include <algorithm>
#include <map>

#include "Playthrough.h"

namespace {

using bots::SceneView;
using nlohmann::json;

struct RowCase {
    const char* activity;
    int returnType;
};

class StickerRow : public e2e::Playthrough, public ::testing::WithParamInterface<RowCase> {
  protected:
    void SetUp() override {
        Playthrough::SetUp();
        onScene = [this](const SceneView& view) {
            if (view.scene() == GetParam().activity)
                rowAtStart.push_back(bot().intSetting("nb_row"));
        };
    }
    std::vector<int> rowAtStart;  // "nb_row" as each game of the activity starts
};

TEST_P(StickerRow, ThirdGameInARowOpensTheBoardWhichHandsBackToANewGame) {
    const std::string activity = GetParam().activity;
    ASSERT_TRUE(bot().openActivity(activity));
    ASSERT_TRUE(bot().playUntil("Reward", 400));
    EXPECT_EQ(rowAtStart, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bot().intSetting("return_type"), GetParam().returnType);
    EXPECT_EQ(bot().intSetting("nb_row"), 0);

    EXPECT_EQ(bot().playScene(60), activity);
    EXPECT_EQ(bot().intSetting("nb_stickers"), 1);
    int sticker = bot().intSetting("sticker_0_which");
    EXPECT_GE(sticker, 1);
    EXPECT_LE(sticker, 44);
    // The board starts free play over: a fresh row of three.
    EXPECT_TRUE(bot().boolSetting("infinite_mode"));
    EXPECT_EQ(bot().intSetting("return_type"), 0);
    EXPECT_EQ(rowAtStart.back(), 0);
}

TEST_P(StickerRow, GoingHomeAfterTwoGamesStartsTheRowAgain) {
    const std::string activity = GetParam().activity;
    ASSERT_TRUE(bot().openActivity(activity));
    ASSERT_EQ(bot().playScene(200), activity);
    ASSERT_EQ(bot().playScene(200), activity);
    EXPECT_EQ(bot().intSetting("nb_row"), 2);
    bot().wait(1);
    ASSERT_TRUE(bot().tapBack());
    bot().wait(0.2);
    ASSERT_EQ(bot().scene(), "MainMenu2");

    rowAtStart.clear();
    ASSERT_TRUE(bot().openActivity(activity));
    EXPECT_EQ(bot().playScene(200), activity);
    EXPECT_EQ(bot().playScene(200), activity);
    EXPECT_EQ(bot().playScene(200), "Reward");
    EXPECT_EQ(rowAtStart, (std::vector<int>{0, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(SpellingAndPuzzles, StickerRow,
                         ::testing::Values(RowCase{"Spelling", 1}, RowCase{"Puzzles", 2}),
                         [](const auto& row) { return std::string(row.param.activity); });

class FreePlay : public e2e::Playthrough {};

// The letter picture a tracing scene shows, 1..26 (capitals), or 0.
int tracedLetter(const SceneView& view) {
    for (int letter = 1; letter <= 26; ++letter)
        if (!view.withTexture("res/trace_" + std::to_string(letter) + ".png").empty())
            return letter;
    return 0;
}

// The letter wall's miniatures on screen: letter index 1..26 → the dots each one shows.
std::map<int, size_t> wallMiniatures(const SceneView& view) {
    std::map<int, size_t> dots;
    auto boards = view.withTexture("res/letterBoard.png");
    if (boards.empty()) return dots;
    long board = boards.front()->value("id", -1L);
    for (const json* miniature : view.ofType("DotCanvas"))
        if (miniature->value("parent", -2L) == board)
            dots[miniature->value("tag", 0)] = miniature->value("shapes", size_t(0));
    return dots;
}

// Plays the running tracing scene until its wall shows all 26 miniatures.
std::map<int, size_t> playUntilTheWallShows(bots::Bot& bot, double timeout) {
    for (double end = bot.time() + timeout; bot.time() < end;) {
        SceneView view = bot.look();
        if (view.scene() != "Tracing") break;
        if (auto wall = wallMiniatures(view); wall.size() == 26) return wall;
        bot.playOnce();
    }
    return {};
}

TEST_F(FreePlay, ExpertTracingAfterZOpensTheBoardThenTracingAtAInExpertMode) {
    std::vector<int> letters;
    onScene = [&](const SceneView& view) {
        if (view.scene() == "Tracing") letters.push_back(tracedLetter(view));
    };
    ASSERT_TRUE(bot().openActivity("MenuTrace"));
    ASSERT_TRUE(bot().tapButton("res/bt_tracing_expert"));
    ASSERT_TRUE(bot().playUntil("Tracing", 5));
    EXPECT_TRUE(bot().boolSetting("trace_board"));
    // Z's wall: the finale shows everything painted in this run.
    while (letters.back() < 26 && bot().time() < 900)
        ASSERT_EQ(bot().playScene(60), "Tracing");
    std::map<int, size_t> finale = playUntilTheWallShows(bot(), 20);
    ASSERT_EQ(finale.size(), 26u);
    for (auto [letter, dots] : finale)
        EXPECT_GT(dots, 0u) << "letter " << letter;
    ASSERT_TRUE(bot().playUntil("Reward", 60)) << "stuck in " << bot().scene();
    std::vector<int> alphabet(26);
    for (int i = 0; i < 26; ++i)
        alphabet[size_t(i)] = i + 1;
    EXPECT_EQ(letters, alphabet);
    EXPECT_EQ(bot().intSetting("return_type"), 3);

    ASSERT_EQ(bot().playScene(60), "Tracing");
    EXPECT_EQ(letters.back(), 1);
    EXPECT_TRUE(bot().boolSetting("trace_board"));
    SceneView view = bot().look();
    // Expert mode: the letter wall waits above the screen, and no practice arrows.
    EXPECT_FALSE(view.withTexture("res/letterBoard.png").empty());
    EXPECT_TRUE(view.withTexture("res/set1_arrow_back.png").empty());
    // The new run's wall still holds the last run's paintings, with A painted over again.
    std::map<int, size_t> wall = playUntilTheWallShows(bot(), 20);
    ASSERT_EQ(wall.size(), 26u);
    EXPECT_GT(wall[1], finale[1]);
    for (int letter = 2; letter <= 26; ++letter)
        EXPECT_EQ(wall[letter], finale[letter]) << "letter " << letter;
}

TEST_F(FreePlay, JumpingStartsOverAfterTheSongAndNeverOpensTheBoard) {
    ASSERT_TRUE(bot().openActivity("Jumping"));
    double start = bot().time();
    SceneView first = bot().look();
    EXPECT_EQ(first.withTexture("res/grobo_", true).size(), 26u);
    ASSERT_EQ(bot().playScene(200), "Jumping");
    EXPECT_EQ(bot().intSetting("return_type"), 4);
    for (const json& event : eventsOf("scene"))
        EXPECT_NE(event.value("name", ""), "Reward");
    bool song = false;
    for (const json& event : eventsOf("music"))
        song |= event.value("t", 0.0) > start && event.value("file", "") == "res/alphabet.mp3" &&
                event.value("action", "") == "play";
    EXPECT_TRUE(song);
    // The new row is the whole alphabet again.
    EXPECT_EQ(bot().look().withTexture("res/grobo_", true).size(), 26u);
}

}  // namespace
