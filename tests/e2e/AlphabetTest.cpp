// The whole alphabet of world 1 in capitals, played letter by letter by the bots on the real
// process: every journey opens the next letter, the map ends with no current letter, the
// small-letter map is untouched, and the 26th journey's landscape is as full as the first's.

#include <algorithm>

#include "Playthrough.h"

namespace {

using bots::SceneView;
using nlohmann::json;

// How much of the visible width each landscape row covers, and how many tiles make it.
struct Landscape {
    std::string scene;
    double ground = 0, frontHills = 0, nearHills = 0, farHills = 0;
    size_t tiles = 0;
};

double coverage(const SceneView& view, const std::string& picture, size_t& tiles) {
    const SceneView::Area& screen = view.visible();
    std::vector<std::pair<double, double>> spans;
    for (const json* tile : view.withTexture(picture)) {
        ++tiles;
        if (!SceneView::shown(*tile)) continue;
        SceneView::Area b = SceneView::box(*tile);
        double from = std::max(b.x, screen.x), to = std::min(b.x + b.w, screen.x + screen.w);
        if (to > from) spans.push_back({from, to});
    }
    std::sort(spans.begin(), spans.end());
    double covered = 0, reached = screen.x;
    for (auto [from, to] : spans) {
        from = std::max(from, reached);
        if (to > from) covered += to - from;
        reached = std::max(reached, to);
    }
    return screen.w > 0 ? covered / screen.w : 0;
}

Landscape landscapeOf(const SceneView& view) {
    Landscape land;
    land.scene = view.scene();
    land.ground = coverage(view, "res/bg0.png", land.tiles);
    land.frontHills = coverage(view, "res/bg2.png", land.tiles);
    land.nearHills = coverage(view, "res/bg3.png", land.tiles);
    land.farHills = coverage(view, "res/bg4.png", land.tiles);
    return land;
}

// The map's letter buttons (not the pictures drawn inside them).
std::vector<const json*> letterCircles(const SceneView& map) {
    std::vector<const json*> circles;
    for (const json* node : map.withTexture("res/rainbowcircle.png"))
        if (node->contains("enabled")) circles.push_back(node);
    return circles;
}

class Alphabet : public e2e::Playthrough {};

TEST_F(Alphabet, WorldOneInCapitalsOpensEveryLetterWithTheLandscapeAsFullAtTheEnd) {
    ASSERT_TRUE(bot().openMap(1));
    std::vector<Landscape> firstJourney, lastJourney;
    std::vector<Landscape>* recording = nullptr;
    onScene = [&](const SceneView& view) {
        if (recording) recording->push_back(landscapeOf(view));
    };
    double firstCat = 0, lastCat = 0;

    for (int position = 0; position < 26; ++position) {
        SCOPED_TRACE("letter " + std::string(1, char('A' + position)));
        ASSERT_EQ(bot().currentLetter(), position);
        bool watched = position == 0 || position == 25;
        recording = position == 0 ? &firstJourney : position == 25 ? &lastJourney : nullptr;
        // The first frame of each scene of these two journeys is looked at.
        bot().watchEveryFrame(watched);
        (position == 0 ? firstCat : lastCat) = bot().floatSetting("character_position");
        ASSERT_TRUE(bot().playJourney(position)) << "stopped in " << bot().scene();
        bot().watchEveryFrame(false);
        EXPECT_TRUE(bot().boolSetting("unlocked_letter_1_1_" + std::to_string(position + 1)));
    }

    // The map of a finished world: every letter open, none current, no cat.
    bot().wait(3);
    SceneView map = bot().look();
    EXPECT_TRUE(map.ofType("Cat").empty());
    EXPECT_FALSE(bot().currentLetter().has_value());
    for (const json* circle : letterCircles(map))
        EXPECT_TRUE(circle->value("enabled", false)) << "letter " << circle->value("tag", -1);
    for (int k = 1; k <= 26; ++k)
        EXPECT_FALSE(bot().setting("unlocked_letter_1_0_" + std::to_string(k)).has_value()) << k;

    // The landscape keys grew journey after journey; the first frames did not get emptier.
    EXPECT_GT(lastCat, firstCat + 10000);
    ASSERT_EQ(firstJourney.size(), lastJourney.size());
    for (size_t i = 0; i < firstJourney.size(); ++i) {
        const Landscape &first = firstJourney[i], &last = lastJourney[i];
        SCOPED_TRACE(first.scene + " #" + std::to_string(i));
        ASSERT_EQ(first.scene, last.scene);
        EXPECT_GE(last.ground, first.ground - 0.001);
        EXPECT_GE(last.frontHills, first.frontHills - 0.001);
        EXPECT_GE(last.nearHills, first.nearHills - 0.001);
        EXPECT_GE(last.farHills, first.farHills - 0.001);
        EXPECT_GE(last.frontHills, 0.999);
        EXPECT_GE(last.nearHills, 0.999);
        EXPECT_GE(last.farHills, 0.999);
        if (last.scene != "Level") {
            EXPECT_GE(last.ground, 0.999);
        }
        // The cost of a scene: as many tiles at the end of the world as at its start.
        EXPECT_LE(last.tiles, first.tiles + 4);
    }

    // The small-letter map of world 1 is where it was: only A open, the cat on it.
    ASSERT_TRUE(bot().goToHub());
    ASSERT_TRUE(bot().tapButton("res/bt_abc.png"));
    bot().wait(0.5);
    EXPECT_FALSE(bot().boolSetting("is_caps"));
    ASSERT_TRUE(bot().openMap(1));
    EXPECT_EQ(bot().currentLetter(), 0);
    SceneView smallMap = bot().look();
    for (const json* circle : letterCircles(smallMap))
        EXPECT_EQ(circle->value("enabled", false), circle->value("tag", -1) == 0);
}

}  // namespace
