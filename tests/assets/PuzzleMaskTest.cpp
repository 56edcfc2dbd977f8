// The six piece masks, each centred on its piece centre, cover the card with no gap and no
// overlap beyond anti-aliasing; so do the six frame-sized regions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "puzzle/PuzzleGeometry.h"

namespace assettest {
namespace {

// Bilinear alpha (0..1) of the image at a point given in its pixel coordinates.
double sampleAlpha(const Image& image, double x, double y) {
    double fx = x - 0.5, fy = y - 0.5;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0, sum = 0;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            int sx = x0 + dx, sy = y0 + dy;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
            sum += image.alpha(sx, sy) / 255.0 * (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
        }
    return sum;
}

struct Coverage {
    int gaps = 0, overlaps = 0, soft = 0, pixels = 0;
};

// Sums the pieces' alpha over every card pixel; place(i) gives piece i's top-left on the card.
template <typename Place>
Coverage cover(const std::vector<Image>& pieces, int width, int height, Place place) {
    Coverage c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (size_t i = 0; i < pieces.size(); ++i) {
                auto [left, top] = place(i);
                sum += sampleAlpha(pieces[i], x + 0.5 - left, y + 0.5 - top);
            }
            ++c.pixels;
            if (sum < 0.5) ++c.gaps;
            if (sum > 1.5) ++c.overlaps;
            if (std::abs(sum - 1) > 0.2) ++c.soft;
        }
    return c;
}

class PuzzleMasks : public ::testing::Test {
protected:
    void SetUp() override {
        card = decodePng(resolve("res/card_1.png"));
        ASSERT_TRUE(card.error.empty());
        for (int n = 1; n <= assetgen::kPieceCount; ++n) {
            masks.push_back(decodePng(resolve("res/puzzle_" + std::to_string(n) + ".png")));
            regions.push_back(decodePng(resolve("res/o_complete_" + std::to_string(n) + ".png")));
            ASSERT_TRUE(masks.back().error.empty() && regions.back().error.empty()) << n;
        }
    }
    Image card;
    std::vector<Image> masks, regions;
};

TEST_F(PuzzleMasks, PiecesCentredOnTheirCentresTileTheCard) {
    const auto& centres = assetgen::pieceCentres();
    Coverage c = cover(masks, card.width, card.height, [&](size_t i) {
        double cx = centres[i].x * card.width, cy = (1 - centres[i].y) * card.height;
        return std::pair<double, double>{cx - masks[i].width / 2.0, cy - masks[i].height / 2.0};
    });
    EXPECT_EQ(c.gaps, 0);
    EXPECT_EQ(c.overlaps, 0);
    EXPECT_LT(c.soft, c.pixels / 50) << "more than seam anti-aliasing differs from full cover";
}

TEST_F(PuzzleMasks, FrameRegionsTileTheFrame) {
    Coverage c = cover(regions, card.width, card.height, [](size_t) { return std::pair<double, double>{0, 0}; });
    EXPECT_EQ(c.gaps, 0);
    EXPECT_EQ(c.overlaps, 0);
    EXPECT_LT(c.soft, c.pixels / 100);
}

// A mask holds nothing outside the card: its piece never shows picture from beyond the card.
TEST_F(PuzzleMasks, MasksStayInsideTheCard) {
    const auto& centres = assetgen::pieceCentres();
    for (size_t i = 0; i < masks.size(); ++i) {
        double left = centres[i].x * card.width - masks[i].width / 2.0;
        double top = (1 - centres[i].y) * card.height - masks[i].height / 2.0;
        int outside = 0;
        for (int y = 0; y < masks[i].height; ++y)
            for (int x = 0; x < masks[i].width; ++x) {
                double cx = x + 0.5 + left, cy = y + 0.5 + top;
                bool inCard = cx > -1 && cy > -1 && cx < card.width + 1 && cy < card.height + 1;
                if (!inCard && masks[i].alpha(x, y) > 8) ++outside;
            }
        EXPECT_EQ(outside, 0) << "piece " << i + 1;
    }
}

}  // namespace
}  // namespace assettest
