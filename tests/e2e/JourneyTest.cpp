// One letter's journey in world mode, played by the bots on the real process: C on the map of
// world 2, through its five stations and the diploma, back to the map with D open.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Playthrough.h"

namespace {

using bots::SceneView;
using nlohmann::json;

// What the bot saw as a scene started, and what the store held then.
struct Station {
    std::string scene;
    int progress = 0;
    int step = 0;
    int word = 0, letterPosition = 0;
    double background = 0, character = 0;
    bool hasCat = false;
    double catX = 0, layerX = 0;  // the cat in its layer, the layer in the scene
    SceneView view{json::object()};
};

class Journey : public e2e::Playthrough, public ::testing::WithParamInterface<bool> {
  protected:
    bool capitals() const { return GetParam(); }
    // A picture name in the running case: "res/grobo_3.png" or "res/l_grobo_3.png".
    std::string inCase(const std::string& name) const {
        return capitals() ? "res/" + name : "res/l_" + name;
    }

    void SetUp() override {
        Playthrough::SetUp();
        onScene = [this](const SceneView& view) {
            Station station;
            station.scene = view.scene();
            station.progress = bot().intSetting("current_progress");
            station.step = bot().intSetting("current_step");
            station.word = bot().intSetting("which_letter");
            station.letterPosition = bot().intSetting("current_letter_world");
            station.background = bot().floatSetting("background_position");
            station.character = bot().floatSetting("character_position");
            auto cats = view.ofType("Cat");
            if (!cats.empty()) {
                station.hasCat = true;
                station.catX = cats.front()->value("x", 0.0);
                if (const json* layer = e2e::nodeById(view, cats.front()->value("parent", -1L)))
                    station.layerX = layer->value("x", 0.0);
            }
            station.view = view;
            stations.push_back(std::move(station));
        };
    }

    // C is the current letter of world 2's map in the running case, and the map is open.
    void openC() {
        bot().send(std::string("set bool is_caps ") + (capitals() ? "true" : "false"));
        openLettersUpTo(2, 2, capitals());
        ASSERT_TRUE(bot().openMap(2));
        ASSERT_EQ(bot().currentLetter(), 2);
        stations.clear();
    }

    std::vector<Station> stations;
};

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The letters of the spelling slots, left to right.
std::string spelledWord(const SceneView& view) {
    std::vector<std::pair<double, std::string>> letters;
    for (const json* slot : view.withTexture("res/image_spelling_small.png"))
        for (const json* label : view.ofType("Label"))
            if (label->value("parent", -1L) == slot->value("id", -2L))
                letters.push_back({SceneView::anchor(*slot).x, label->value("text", "")});
    std::sort(letters.begin(), letters.end());
    std::string word;
    for (auto& letter : letters)
        word += letter.second;
    return word;
}

TEST_P(Journey, CInWorldTwoPlaysEveryStationAndOpensD) {
    openC();
    double start = bot().time();
    ASSERT_TRUE(bot().playJourney(2));

    std::vector<std::string> road;
    for (const Station& station : stations)
        road.push_back(station.scene);
    const std::vector<std::string> expected = {"Jumping", "Spelling", "Tracing", "Puzzles",
                                               "Jumping", "Diploma",  "Level"};
    ASSERT_EQ(road, expected);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(stations[i].word, 29) << stations[i].scene;
        EXPECT_EQ(stations[i].letterPosition, 2) << stations[i].scene;
    }

    // Each station plays C and "Cactus".
    EXPECT_EQ(stations[0].view.withTexture(inCase("grobo_3.png")).size(), 8u);
    EXPECT_EQ(lower(spelledWord(stations[1].view)), "cactus");
    EXPECT_FALSE(stations[2].view.withTexture(inCase("trace_3.png")).empty());
    EXPECT_FALSE(stations[3].view.withTexture("res/card_29.png").empty());
    EXPECT_EQ(stations[4].view.withTexture(inCase("grobo_3.png")).size(), 8u);
    auto diplomaTexts = e2e::labelTexts(stations[5].view);
    const char* letterC = capitals() ? "C" : "c";
    EXPECT_NE(std::find(diplomaTexts.begin(), diplomaTexts.end(), letterC), diplomaTexts.end());

    // Progress after each finished station, as the next one starts.
    const int progress[] = {0, 2, 4, 6, 8, 10};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(stations[i].progress, progress[i]) << "at " << stations[i].scene << " " << i;
    EXPECT_EQ(stations[0].step, 0);
    EXPECT_EQ(stations[4].step, 1);

    // One landscape: every activity starts where the last one left the cat, with the camera
    // keeping the cat 80 points from the left, and the cat only ever walks on.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(stations[i].scene + " #" + std::to_string(i));
        ASSERT_TRUE(stations[i].hasCat);
        EXPECT_NEAR(stations[i].catX, stations[i].character, 0.5);
        EXPECT_NEAR(stations[i].layerX + stations[i].catX, 80, 0.5);
        if (i > 0) {
            EXPECT_GT(stations[i].character, stations[i - 1].character + 150);
            EXPECT_NEAR(stations[i].background, 80 - stations[i].character, 0.5);
        }
    }

    // The diploma goes on from where the second jumping game left the landscape; its cat
    // stands in the middle of the screen.
    const Station& diploma = stations[5];
    ASSERT_TRUE(diploma.hasCat);
    EXPECT_GT(diploma.character, stations[4].character + 150);
    EXPECT_NEAR(diploma.background, 80 - diploma.character, 0.5);
    EXPECT_NEAR(diploma.layerX, diploma.background, 0.5);
    EXPECT_NEAR(diploma.catX, diploma.character + diploma.view.visible().w / 2 - 142, 0.5);

    // The map of world 2 shows D as the current letter, in the running case only, with the cat
    // walking onto it.
    const Station& map = stations[6];
    ASSERT_TRUE(map.hasCat);
    auto cat = map.view.ofType("Cat");
    EXPECT_GT(SceneView::actions(*cat.front()), 0);
    EXPECT_EQ(cat.front()->at("animation").value("0", ""), "walk2");
    EXPECT_EQ(bot().intSetting("current_world"), 2);
    EXPECT_EQ(bot().currentLetter(), 3);
    const std::string opened = capitals() ? "unlocked_letter_2_1_3" : "unlocked_letter_2_0_3";
    const std::string otherCase = capitals() ? "unlocked_letter_2_0_3" : "unlocked_letter_2_1_3";
    EXPECT_EQ(bot().boolSetting(opened), true);
    EXPECT_FALSE(bot().setting(otherCase).has_value());

    // C is spoken on the map, in the jumps and by the letter's name; the map says unlock.
    auto sounds = soundsSince(start);
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "res/3q.mp3"), 14);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/word_29.mp3"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/unlock.mp3"), sounds.end());

    // The opened letter was flushed to disk before the second jumping game began.
    double secondJumping = -1, flushed = -1;
    int jumping = 0;
    for (const json& event : eventsOf("scene"))
        if (event.value("name", "") == "Jumping" && ++jumping == 2)
            secondJumping = event.value("t", 0.0);
    for (const json& event : eventsOf("flush"))
        if (event.value("t", 0.0) <= secondJumping) flushed = event.value("t", 0.0);
    EXPECT_GT(flushed, start);
}

TEST_P(Journey, HomeFromSpellingLeavesCCurrentAndStartsOverAtJumping) {
    openC();
    ASSERT_TRUE(bot().startLetter(2));
    ASSERT_TRUE(bot().playUntil("Spelling", 60));
    bot().wait(1);
    ASSERT_TRUE(bot().tapBack());
    bot().wait(0.2);
    EXPECT_EQ(bot().scene(), "MainMenu2");

    ASSERT_TRUE(bot().openMap(2));
    EXPECT_EQ(bot().currentLetter(), 2);
    EXPECT_FALSE(bot().boolSetting(capitals() ? "unlocked_letter_2_1_3" : "unlocked_letter_2_0_3"));
    stations.clear();
    ASSERT_TRUE(bot().startLetter(2));
    ASSERT_FALSE(stations.empty());
    EXPECT_EQ(stations.front().scene, "Jumping");
    EXPECT_EQ(stations.front().step, 0);
    EXPECT_EQ(stations.front().progress, 0);
    // The first station again: its eight jumps lead to spelling, not to the diploma.
    ASSERT_TRUE(bot().playUntil("Spelling", 60));
    EXPECT_EQ(bot().intSetting("current_step"), 1);
    EXPECT_EQ(bot().intSetting("current_progress"), 2);
}

INSTANTIATE_TEST_SUITE_P(BothCases, Journey, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Capitals" : "SmallLetters"; });

}  // namespace
