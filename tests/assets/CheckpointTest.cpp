// Every checkpoint, placed on the outline picture the way the tracing scene places its circles,
// lies on an opaque pixel of the letter's fill picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AssetFiles.h"
#include "letters/StrokeTable.h"

namespace assettest {
namespace {

constexpr double kPointsPerPixel = 480.0 / 2048.0;

// Counts of the game's letter table: strokes of each capital and small letter, A to Z.
const int kCapitalStrokes[26] = {3, 3, 1, 2, 4, 3, 2, 3, 1, 1, 3, 2, 4, 3, 1, 2, 2, 3, 1, 2, 1, 2, 4, 2, 3, 3};
const int kSmallStrokes[26] = {2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 3, 1, 3, 2, 1, 2, 2, 2, 1, 2, 2, 2, 4, 2, 2, 3};

TEST(Checkpoints, TableHasTheGamesStrokeCounts) {
    int capitalPoints = 0, smallPoints = 0;
    for (int letter = 1; letter <= 26; ++letter) {
        EXPECT_EQ(int(assetgen::letterStrokes(letter, true).size()), kCapitalStrokes[letter - 1]) << letter;
        EXPECT_EQ(int(assetgen::letterStrokes(letter, false).size()), kSmallStrokes[letter - 1]) << letter;
        capitalPoints += int(assetgen::storedCheckpoints(letter, true).size());
        smallPoints += int(assetgen::storedCheckpoints(letter, false).size());
    }
    EXPECT_EQ(capitalPoints, 176);
    EXPECT_EQ(smallPoints, 158);
}

TEST(Checkpoints, EveryCheckpointLiesOnTheFilledLetter) {
    for (bool capital : {true, false})
        for (int letter = 1; letter <= 26; ++letter) {
            std::string n = std::to_string(letter), prefix = capital ? "res/" : "res/l_";
            Image outline = decodePng(resolve(prefix + "trace_" + n + ".png"));
            Image fill = decodePng(resolve(prefix + "trace_zone_" + n + ".png"));
            ASSERT_TRUE(outline.error.empty() && fill.error.empty()) << prefix << n;
            ASSERT_EQ(outline.width, fill.width);
            ASSERT_EQ(outline.height, fill.height);
            // Size in points at scale 1, truncated to whole points; the picture sits centred
            // on the origin, so its bottom-left corner is minus half its exact size.
            double width = outline.width * kPointsPerPixel, height = outline.height * kPointsPerPixel;
            double sizeX = std::trunc(width), sizeY = std::trunc(height);
            int stroke = 0;
            for (const auto& points : assetgen::letterStrokes(letter, capital)) {
                ++stroke;
                for (auto p : points) {
                    double x = -width / 2 + p.x / 100.0 * sizeX, y = -height / 2 + p.y / 100.0 * sizeY;
                    int column = static_cast<int>((x + width / 2) / kPointsPerPixel);
                    int row = static_cast<int>((height / 2 - y) / kPointsPerPixel);
                    ASSERT_TRUE(column >= 0 && row >= 0 && column < fill.width && row < fill.height);
                    EXPECT_GE(fill.alpha(column, row), 200)
                        << assetgen::letterChar(letter, capital) << " stroke " << stroke << " at (" << p.x << ", "
                        << p.y << ")";
                }
            }
        }
}

}  // namespace
}  // namespace assettest
