// The design space on windows of other shapes: the cover policy for scenes made for the
// window, and bars for a running scene whose window changed shape.

#include "RenderFixture.h"

namespace rendertest {
namespace {

// Marks the four corners of the visible area with 4-point squares of their own colours,
// over a grey design space.
void markVisibleCorners(engine::Director& director, engine::Scene& scene) {
    auto square = [](Rgba c, float x, float y) {
        auto* layer =
            engine::LayerColor::create({uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)}, 255, 4, 4);
        layer->setPosition({x, y});
        return layer;
    };
    engine::Vec2 o = director.visibleOrigin();
    engine::Size s = director.visibleSize();
    scene.addChild(engine::LayerColor::create({128, 128, 128}, 255, 480, 320));
    scene.addChild(square(kRed, o.x, o.y));
    scene.addChild(square(kGreen, o.x + s.width - 4, o.y));
    scene.addChild(square(kBlue, o.x, o.y + s.height - 4));
    scene.addChild(square(kWhite, o.x + s.width - 4, o.y + s.height - 4));
}

struct Shape {
    const char* name;
    int width, height;
    float visibleX, visibleY, visibleW, visibleH;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class CoverPolicy : public RenderTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(CoverPolicy, WindowCornersShowTheVisibleAreasCorners) {
    const Shape& shape = GetParam();
    open(shape.width, shape.height);
    EXPECT_NEAR(director->visibleOrigin().x, shape.visibleX, 0.01);
    EXPECT_NEAR(director->visibleOrigin().y, shape.visibleY, 0.01);
    EXPECT_NEAR(director->visibleSize().width, shape.visibleW, 0.01);
    EXPECT_NEAR(director->visibleSize().height, shape.visibleH, 0.01);
    markVisibleCorners(*director, *scene);
    draw();
    int right = width - 2, bottom = height - 2;
    EXPECT_THAT(atPixel(1, bottom), LooksLike(kRed));
    EXPECT_THAT(atPixel(right, bottom), LooksLike(kGreen));
    EXPECT_THAT(atPixel(1, 1), LooksLike(kBlue));
    EXPECT_THAT(atPixel(right, 1), LooksLike(kWhite));
    // No bars: the middle of each edge is the scene's grey.
    Rgba grey{128, 128, 128, 255};
    EXPECT_THAT(atPixel(width / 2, 0), LooksLike(grey));
    EXPECT_THAT(atPixel(0, height / 2), LooksLike(grey));
    EXPECT_THAT(atPixel(width - 1, height / 2), LooksLike(grey));
    EXPECT_THAT(atPixel(width / 2, height - 1), LooksLike(grey));
}

INSTANTIATE_TEST_SUITE_P(Windows, CoverPolicy,
                         ::testing::Values(Shape{"wide", 640, 360, 0, 25, 480, 270},
                                           Shape{"classic", 640, 480, 26.6667f, 0, 426.667f, 320}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.name);
                         });

TEST_F(RenderTest, ARunningSceneInAWindowOfAnotherShapeFitsWithBars) {
    // Laid out for 16:9, shown in a 4:3 window: 640 × 360 of picture with 60-pixel bars.
    open(640, 480, 640, 360);
    markVisibleCorners(*director, *scene);
    draw();
    const desktop::Letterbox& box = renderer->letterbox();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 60);
    EXPECT_EQ(box.width, 640);
    EXPECT_EQ(box.height, 360);
    EXPECT_THAT(atPixel(320, 30), LooksLike(kBlack));
    EXPECT_THAT(atPixel(320, 450), LooksLike(kBlack));
    EXPECT_THAT(atPixel(1, 61), LooksLike(kBlue));
    EXPECT_THAT(atPixel(638, 418), LooksLike(kGreen));
    // And the next scene is laid out for the window it now has.
    director->setScreenSize({640, 480});
    EXPECT_NEAR(director->visibleSize().width, 426.667, 0.01);
}

}  // namespace
}  // namespace rendertest
