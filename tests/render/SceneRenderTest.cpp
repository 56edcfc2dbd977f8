// Colour layers, sprites, blending, text, missing pictures and batching, probed pixel by pixel.

#include <filesystem>

#include "RenderFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace rendertest {
namespace {

using ::testing::Not;

// 480 × 320 window: one pixel per point, so probes land on exact pixel centres.
class SceneRender : public RenderTest {
  protected:
    void SetUp() override { open(480, 320); }
};

TEST_F(SceneRender, ColourLayerFillsExactlyItsRectangle) {
    scene->addChild(fill(kRed, 50, 40, 100, 60));
    draw();
    for (auto [x, y] : {std::pair{50.5f, 40.5f}, {149.5f, 40.5f}, {50.5f, 99.5f}, {149.5f, 99.5f}})
        EXPECT_THAT(at(x, y), LooksLike(kRed)) << x << ", " << y;
    for (auto [x, y] : {std::pair{49.5f, 40.5f}, {150.5f, 40.5f}, {50.5f, 39.5f}, {50.5f, 100.5f}})
        EXPECT_THAT(at(x, y), LooksLike(kBlack)) << x << ", " << y;
}

TEST_F(SceneRender, TintedSpriteShowsTheTintOnItsWhitePixels) {
    auto texture = solidTexture(32, kWhite);
    auto* sprite = engine::Sprite::createWithTexture(texture.get());
    sprite->setContentSize({40, 40});
    sprite->setPosition({100, 100});
    sprite->setColor({230, 51, 128});
    scene->addChild(sprite);
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(Rgba{230, 51, 128, 255}));
    EXPECT_THAT(at(81, 81), LooksLike(Rgba{230, 51, 128, 255}));  // anchored at its centre
    EXPECT_THAT(at(78, 100), LooksLike(kBlack));
}

TEST_F(SceneRender, SpritesKeepTheirPictureTheRightWayRoundWhenFlippedRotatedOrScaled) {
    // Red top half, blue bottom half.
    auto texture = makeTexture("halves", 16, 16, [](int, int y) { return y < 8 ? kRed : kBlue; });
    struct Case {
        bool flipY;
        float rotation;
        float scaleY;
        Rgba top, bottom;
    } cases[] = {
        {false, 0, 1, kRed, kBlue},
        {true, 0, 1, kBlue, kRed},
        {false, 180, 1, kBlue, kRed},
        {false, 0, -1, kBlue, kRed},
    };
    float x = 60;
    for (const Case& c : cases) {
        auto* sprite = engine::Sprite::createWithTexture(texture.get());
        sprite->setContentSize({40, 40});
        sprite->setPosition({x, 160});
        sprite->setFlippedY(c.flipY);
        sprite->setRotation(c.rotation);
        sprite->setScaleY(c.scaleY);
        scene->addChild(sprite);
        x += 80;
    }
    draw();
    x = 60;
    for (const Case& c : cases) {
        EXPECT_THAT(at(x, 170), LooksLike(c.top)) << "sprite at " << x;
        EXPECT_THAT(at(x, 150), LooksLike(c.bottom)) << "sprite at " << x;
        x += 80;
    }
}

TEST_F(SceneRender, HalfTransparentParticleOverWhiteBlendsAsPremultiplied) {
    scene->addChild(fill(kWhite, 0, 0, 480, 320));
    // A particle quad: white at half coverage (premultiplied 128), tinted red at full opacity.
    auto texture = solidTexture(8, Rgba{128, 128, 128, 128});
    auto* particle = engine::Sprite::createWithTexture(texture.get());
    particle->setContentSize({20, 20});
    particle->setPosition({100, 100});
    particle->setColor({255, 0, 0});
    particle->setBlendFunc(engine::BlendFunc::premultiplied());
    scene->addChild(particle);
    // And a solid red one at half opacity: the vertex colour is premultiplied too.
    auto solid = solidTexture(8, kWhite);
    auto* faded = engine::Sprite::createWithTexture(solid.get());
    faded->setContentSize({20, 20});
    faded->setPosition({200, 100});
    faded->setColor({255, 0, 0});
    faded->setOpacity(128);
    scene->addChild(faded);
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(Rgba{255, 127, 127, 255}));
    EXPECT_THAT(at(200, 100), LooksLike(Rgba{255, 127, 127, 255}));
}

TEST_F(SceneRender, DrawNodeFillsCirclesAndRectangles) {
    auto* shapes = engine::DrawNode::create();
    shapes->drawDot({100, 100}, 30, {0, 1, 0, 1});
    shapes->drawSolidRect({300, 50}, {350, 120}, {0, 0, 1, 1});
    scene->addChild(shapes);
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(kGreen));
    EXPECT_THAT(at(100, 127), LooksLike(kGreen));
    EXPECT_THAT(at(125, 125), LooksLike(kBlack));  // outside the circle, inside its box
    EXPECT_THAT(at(325, 85), LooksLike(kBlue));
    EXPECT_THAT(at(355, 85), LooksLike(kBlack));
}

TEST_F(SceneRender, LabelDrawsItsGlyphsInItsColour) {
    const char* font = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no Andika font (fonts-sil-andika)";
    auto* label = engine::Label::create("H", font, 80);
    label->setColor({255, 0, 0});
    label->setPosition({240, 160});
    scene->addChild(label);
    draw();
    // The crossbar of the H is at the middle of the letter's height; find a red pixel on it.
    engine::Rect box = label->boundingBox();
    int red = 0;
    for (float x = box.origin.x; x < box.origin.x + box.size.width; x += 1)
        for (float y = box.origin.y; y < box.origin.y + box.size.height; y += 1)
            if (at(x, y) == Rgba{255, 0, 0, 255}) ++red;
    EXPECT_GT(red, 100);
    EXPECT_THAT(at(box.origin.x - 2, box.origin.y - 2), LooksLike(kBlack));
}

class SmallTextAtlas : public RenderTest {
  protected:
    void SetUp() override {
        glyphAtlasSide = 64;  // room for a handful of big glyphs
        open(480, 320);
    }
};

TEST_F(SmallTextAtlas, AnAtlasThatFillsUpStartsOverAndTheTextLooksTheSame) {
    const char* font = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no Andika font (fonts-sil-andika)";
    auto drawText = [&] {
        auto* label = engine::Label::create("ABCDEFGHKM", font, 40);
        label->setColor({255, 0, 0});
        label->setPosition({240, 160});
        scene->addChild(label);
        draw();
    };
    drawText();
    EXPECT_GT(renderer->glyphAtlasResets(), 0);
    std::vector<uint8_t> small = pixels;
    // The same text with an atlas that holds it all.
    TearDown();
    glyphAtlasSide = 1024;
    open(480, 320);
    drawText();
    EXPECT_EQ(renderer->glyphAtlasResets(), 0);
    ASSERT_EQ(small.size(), pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (std::abs(int(small[i]) - int(pixels[i])) > 8) ++differing;
    EXPECT_EQ(differing, 0u);
}

TEST_F(SceneRender, MissingOrUndecodablePictureDrawsNothingAndTheFrameGoesOn) {
    auto* missing = engine::Sprite::create("res/no_such_picture.png");
    missing->setPosition({100, 100});
    scene->addChild(missing);
    // A picture whose file is gone after its size was read.
    auto broken = engine::makeRef<engine::Texture>("res/vanished.png", 32, 32);
    auto* ghost = engine::Sprite::createWithTexture(broken.get());
    ghost->setPosition({200, 100});
    scene->addChild(ghost);
    scene->addChild(fill(kBlue, 300, 100, 20, 20));
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(kBlack));
    EXPECT_THAT(at(200, 100), LooksLike(kBlack));
    EXPECT_THAT(at(310, 110), LooksLike(kBlue));
}

TEST_F(SceneRender, ATypicalSceneCostsAFewDrawCalls) {
    scene->addChild(fill(Rgba{40, 120, 200, 255}, 0, 0, 480, 320));
    auto tiles = solidTexture(16, kWhite);
    for (int i = 0; i < 200; ++i) {
        auto* tile = engine::Sprite::createWithTexture(tiles.get());
        tile->setPosition({float(i % 20) * 24 + 12, float(i / 20) * 24 + 12});
        tile->setColor({uint8_t(i), 100, 200});
        tile->setRotation(float(i));
        scene->addChild(tile);
    }
    auto* dots = engine::DrawNode::create();
    for (int i = 0; i < 50; ++i)
        dots->drawDot({float(i) * 9, 300}, 4, {1, 1, 0, 1});
    scene->addChild(dots);
    draw();
    // The layer and dots share the white texture's batch only when adjacent; the tiles are one.
    EXPECT_LE(renderer->drawCallsLastFrame(), 3);
    EXPECT_LT(renderer->drawCallsLastFrame(), 50);
}

TEST_F(SceneRender, PicturesScrolledOffTheWindowCostNoDrawCallsAndOnesAtItsEdgeStillShow) {
    // A row of cards of two pictures in turn, as a scene leaves them after scrolling past.
    auto red = solidTexture(16, kRed);
    auto blue = solidTexture(16, kBlue);
    auto* row = engine::Layer::create();
    scene->addChild(row);
    for (int i = 0; i < 40; ++i) {
        auto* card = engine::Sprite::createWithTexture(i % 2 ? blue.get() : red.get());
        card->setPosition({float(i) * 480 + 240, 160});
        row->addChild(card);
    }
    draw();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    EXPECT_THAT(at(240, 160), LooksLike(kRed));

    // Ten cards on: the card in view, and one 64 points wide turned by 45°, its centre 20
    // points beyond the right edge, so that only its left corner comes in.
    row->setPositionX(-10 * 480);
    auto* leaning = engine::Sprite::createWithTexture(blue.get());
    leaning->setScale(64 / leaning->contentSize().width);
    leaning->setRotation(45);
    leaning->setPosition({10 * 480 + 480 + 20, 200});
    row->addChild(leaning);
    draw();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2);
    EXPECT_THAT(at(240, 160), LooksLike(kRed));
    EXPECT_THAT(at(470, 200), LooksLike(kBlue));
}

TEST_F(SceneRender, FadedOutPicturesCostNothingAndOpaqueOnesStillLetLaterOnesBlend) {
    scene->addChild(fill(kRed, 0, 0, 480, 320));
    auto blue = solidTexture(16, kBlue);
    auto* faded = engine::Sprite::createWithTexture(blue.get());
    faded->setPosition({100, 100});
    faded->setOpacity(0);
    scene->addChild(faded);
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(kRed));
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);  // the layer over the window is a clear

    // Opaque pictures and layers are copied; what comes after them blends as before.
    auto green = solidTexture(16, kGreen);
    auto halfWhite = solidTexture(16, Rgba{128, 128, 128, 128});
    auto* opaque = engine::Sprite::createWithTexture(green.get());
    opaque->setPosition({200, 100});
    scene->addChild(opaque);
    auto* glass = engine::Sprite::createWithTexture(halfWhite.get());
    glass->setPosition({300, 100});
    scene->addChild(glass);
    scene->addChild(fill(Rgba{0, 0, 255, 128}, 380, 90, 20, 20));
    auto* tinted = engine::Sprite::createWithTexture(green.get());
    tinted->setPosition({200, 200});
    tinted->setOpacity(128);
    scene->addChild(tinted);
    draw();
    EXPECT_THAT(at(100, 100), LooksLike(kRed));
    EXPECT_THAT(at(200, 100), LooksLike(kGreen));
    EXPECT_THAT(at(300, 100), LooksLike((Rgba{255, 128, 128, 255})));
    EXPECT_THAT(at(390, 100), LooksLike((Rgba{127, 0, 128, 255})));
    EXPECT_THAT(at(200, 200), LooksLike((Rgba{127, 128, 0, 255})));
}

}  // namespace
}  // namespace rendertest
