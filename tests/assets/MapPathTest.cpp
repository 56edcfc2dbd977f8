// The world map's letter circles stand on its rainbow path: every letter position, in percent of
// the path picture from its lower-left corner, lies on an opaque pixel of the path.

#include <gtest/gtest.h>

#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

struct MapSpot {
    char letter;
    double x, y;  // percent of the path picture, y up
};

const MapSpot kSpots[] = {
    {'A', 13, 96.2},   {'B', 26, 96.2},   {'C', 38.5, 96.2}, {'D', 51.9, 96.2}, {'E', 65.2, 96.2},
    {'F', 77.8, 96.2}, {'G', 91, 96.2},   {'H', 13, 65.2},   {'I', 28, 65.2},   {'J', 41.8, 65.2},
    {'K', 55.5, 65.2}, {'L', 70.4, 65.2}, {'M', 84.7, 65.2}, {'N', 13, 34.9},   {'O', 27, 34.9},
    {'P', 41.1, 34.9}, {'Q', 56.1, 34.9}, {'R', 71.8, 34.9}, {'S', 85.2, 34.9}, {'T', 6.7, 4.1},
    {'U', 20, 4.1},    {'V', 34.8, 4.1},  {'W', 49.2, 4.1},  {'X', 63.9, 4.1},  {'Y', 78.3, 4.1},
    {'Z', 92.4, 4.1}};

TEST(MapPath, EveryLetterCircleStandsOnThePath) {
    Image path = decodePng(resolve("res/rainbowpath.png"));
    ASSERT_TRUE(path.error.empty()) << path.error;
    for (const MapSpot& spot : kSpots) {
        int x = static_cast<int>(spot.x / 100 * path.width);
        int y = static_cast<int>((1 - spot.y / 100) * path.height);
        ASSERT_TRUE(x >= 0 && x < path.width && y >= 0 && y < path.height) << spot.letter;
        EXPECT_GT(path.alpha(x, y), 200) << "letter " << spot.letter << " at pixel (" << x << ", " << y << ")";
    }
}

// Between the rows the path leaves the picture see-through, so the map's landscape shows.
TEST(MapPath, RowsAreSeparatedByOpenSpace) {
    Image path = decodePng(resolve("res/rainbowpath.png"));
    ASSERT_TRUE(path.error.empty()) << path.error;
    for (double y : {80.0, 50.0, 20.0}) {
        int row = static_cast<int>((1 - y / 100) * path.height);
        EXPECT_EQ(path.alpha(path.width / 2, row), 0) << "at " << y << " % of the height";
    }
}

}  // namespace
}  // namespace assettest
