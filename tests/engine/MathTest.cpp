/*
 * Checks the affine transform and rectangle arithmetic with values small enough to work out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

TEST(Affine, ComposesAndInverts) {
    Affine move = Affine::translation(10, 20);
    Affine scale{2, 0, 0, 3, 0, 0};
    Affine both = move * scale;  // scale first, then move
    // (1, 1) scales to (2, 3) and then moves to (12, 23); the other order would give (22, 63).
    EXPECT_EQ(both.apply({1, 1}), Vec2(12, 23));
    Vec2 back = both.inverse().apply({12, 23});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
}

TEST(Affine, BoundingBoxOfRotatedRect) {
    // A quarter turn maps the 4 × 2 rectangle onto a 2 × 4 one.
    Affine quarter{0, 1, -1, 0, 0, 0};
    // The corner (4, 2) lands on (-2, 4), so the box reaches left of the origin.
    Rect box = quarter.applyToRect({0, 0, 4, 2});
    EXPECT_NEAR(box.size.width, 2, 1e-5);
    EXPECT_NEAR(box.size.height, 4, 1e-5);
    EXPECT_NEAR(box.minX(), -2, 1e-5);
}

TEST(Rect, ContainsItsEdges) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
}
