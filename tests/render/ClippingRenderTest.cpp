// Clipping nodes: drawing-node and picture stencils, the inverted flag, the alpha threshold,
// nesting, and clipping inside a render texture.

#include "RenderFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <utility>

namespace rendertest {
namespace {

class ClippingRender : public RenderTest {
  protected:
    void SetUp() override { open(480, 320); }

    // A clipping node at (240, 160) with a circle of radius 50 as stencil, clipping a red
    // rectangle that covers the whole window.
    engine::ClippingNode* circleClip(bool inverted) {
        auto* circle = engine::DrawNode::create();
        circle->drawDot({0, 0}, 50, {1, 1, 1, 1});
        auto* clip = engine::ClippingNode::create(circle);
        clip->setInverted(inverted);
        clip->setPosition({240, 160});
        clip->addChild(fill(kRed, -240, -160, 480, 320));
        return clip;
    }
    // A 200 × 200 picture shown at the screen's centre.
    engine::RenderTexture* centredPicture() {
        auto* picture = engine::RenderTexture::create(200, 200);
        picture->setPosition({240, 160});
        scene->addChild(picture);
        return picture;
    }
    // Paints `node` into `picture` over black, then draws the screen.
    void paintAndDraw(engine::RenderTexture* picture, engine::Node* node) {
        node->retain();
        picture->beginWithClear({0, 0, 0, 1});
        picture->visitNode(node);
        picture->end();
        node->release();
        draw();
    }
    engine::ClippingNode* circleClipInPicture() {
        auto* clip = circleClip(false);
        clip->setPosition({100, 100});
        return clip;
    }
};

TEST_F(ClippingRender, CircleStencilShowsContentInsideOnlyOrOutsideOnlyWhenInverted) {
    struct Probe {
        float x, y;
        bool insideCircle;
    } probes[] = {{240, 160, true},  {240, 205, true}, {200, 160, true}, {240, 215, false},
                  {282, 202, false}, {20, 20, false},  {470, 310, false}};
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        scene->removeAllChildren();
        scene->addChild(circleClip(inverted));
        draw();
        for (const Probe& p : probes) {
            bool shown = p.insideCircle != inverted;
            EXPECT_THAT(at(p.x, p.y), LooksLike(shown ? kRed : kBlack)) << p.x << ", " << p.y;
        }
    }
}

TEST_F(ClippingRender, AStencilShapeFadedOutStillClipsWithoutAThreshold) {
    auto* circle = engine::DrawNode::create();
    circle->drawDot({0, 0}, 50, {1, 1, 1, 0});
    auto* clip = engine::ClippingNode::create(circle);
    clip->setPosition({240, 160});
    clip->addChild(fill(kRed, -240, -160, 480, 320));
    scene->addChild(clip);
    draw();
    EXPECT_THAT(at(240, 160), LooksLike(kRed));
    EXPECT_THAT(at(20, 20), LooksLike(kBlack));
}

TEST_F(ClippingRender, StencilPixelsCountOnlyAboveTheAlphaThreshold) {
    // A picture that is opaque on its left half and fully transparent on its right half.
    auto half = makeTexture("half", 32, 32, [](int x, int) {
        return x < 16 ? kWhite : Rgba{0, 0, 0, 0};
    });
    struct Case {
        float threshold;
        bool rightHalfClips;
    } cases[] = {{0.0f, false}, {0.5f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        scene->removeAllChildren();
        auto* stencil = engine::Sprite::createWithTexture(half.get());
        stencil->setContentSize({100, 100});
        auto* clip = engine::ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition({240, 160});
        clip->addChild(fill(kBlue, -240, -160, 480, 320));
        scene->addChild(clip);
        draw();
        EXPECT_THAT(at(215, 160), LooksLike(kBlue));  // opaque half
        EXPECT_THAT(at(265, 160), LooksLike(c.rightHalfClips ? kBlue : kBlack));
        EXPECT_THAT(at(240, 230), LooksLike(kBlack));  // outside the picture
    }
}

TEST_F(ClippingRender, ContentIsDrawnOnlyAroundWhatTheStencilDrewAndShowsToItsEdge) {
    // A 100 × 60 white picture over x 190.5-290.5, y 130.25-190.25, clipping a red window.
    auto white = solidTexture(8, kWhite);
    struct Case {
        const char* name;
        bool inverted;
        uint8_t stencilOpacity;  // 0: the stencil draws nothing at all
    } cases[] = {{"normal", false, 255}, {"inverted", true, 255}, {"empty", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto* stencil = engine::Sprite::createWithTexture(white.get());
        stencil->setContentSize({100, 60});
        stencil->setPosition({240.5f, 160.25f});
        stencil->setOpacity(c.stencilOpacity);
        auto* clip = engine::ClippingNode::create(stencil);
        clip->setAlphaThreshold(0);
        clip->setInverted(c.inverted);
        clip->addChild(fill(kRed, 0, 0, 480, 320));
        scene->addChild(clip);
        std::vector<desktop::GlRenderer::Batch> batches;
        renderer->captureNextFrame(&batches);
        draw();
        std::vector<desktop::GlRenderer::PixelBox> boxes;
        for (const auto& batch : batches)
            if (batch.scissor) boxes.push_back(*batch.scissor);
        if (c.inverted) {
            EXPECT_TRUE(boxes.empty()) << "what shows outside the stencil is not limited";
            EXPECT_THAT(at(20, 20), LooksLike(kRed));
            EXPECT_THAT(at(240, 160), LooksLike(kBlack));
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        const auto& box = boxes.front();
        if (c.stencilOpacity == 0) {
            EXPECT_TRUE(box[2] == 0 || box[3] == 0);
            EXPECT_THAT(at(240, 160), LooksLike(kBlack));
            continue;
        }
        // The stencil's pixels and at most two more on each side.
        EXPECT_TRUE(box[0] <= 190 && box[0] >= 188) << box[0];
        EXPECT_TRUE(box[1] <= 130 && box[1] >= 128) << box[1];
        EXPECT_TRUE(box[0] + box[2] >= 291 && box[0] + box[2] <= 293) << box[2];
        EXPECT_TRUE(box[1] + box[3] >= 191 && box[1] + box[3] <= 193) << box[3];
        for (auto [x, y] :
             {std::pair{191.0f, 160.0f}, {289.0f, 160.0f}, {240.0f, 131.0f}, {240.0f, 189.5f}})
            EXPECT_THAT(at(x, y), LooksLike(kRed)) << x << ", " << y;
        for (auto [x, y] :
             {std::pair{188.0f, 160.0f}, {293.0f, 160.0f}, {240.0f, 128.0f}, {240.0f, 193.0f}})
            EXPECT_THAT(at(x, y), LooksLike(kBlack)) << x << ", " << y;
    }
}

TEST_F(ClippingRender, AStencilPictureWithAThresholdIsDrawnOnlyWhereItIsPainted) {
    // 256 × 256, transparent but for its top-left 64 × 64.
    auto corner = makeTexture("corner", 256, 256, [](int x, int y) {
        return x < 64 && y < 64 ? kWhite : Rgba{0, 0, 0, 0};
    });
    auto* stencil = engine::Sprite::createWithTexture(corner.get());
    stencil->setContentSize({256, 256});
    stencil->setPosition({240, 160});
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->addChild(fill(kRed, 0, 0, 480, 320));
    scene->addChild(clip);
    std::vector<desktop::GlRenderer::Batch> batches;
    renderer->captureNextFrame(&batches);
    draw();
    ASSERT_FALSE(batches.empty());
    // The stencil's batch: its quads cover the painted corner, not the whole picture.
    float left = 1e9f, right = -1e9f;
    for (const auto& v : batches.front().vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    EXPECT_LE(right - left, 128) << left << " to " << right;  // of 256
    EXPECT_THAT(at(120, 280), LooksLike(kRed));               // the painted corner
    EXPECT_THAT(at(240, 160), LooksLike(kBlack));             // the picture's clear middle
    EXPECT_THAT(at(350, 60), LooksLike(kBlack));
}

TEST_F(ClippingRender, NestedClipsShowOnlyWhereBothAllow) {
    // Outer: left of x = 240 (a rectangle); inner: outside a circle at the centre (inverted).
    auto* left = engine::DrawNode::create();
    left->drawSolidRect({0, 0}, {240, 320}, {1, 1, 1, 1});
    auto* outer = engine::ClippingNode::create(left);
    auto* inner = circleClip(true);
    outer->addChild(inner);
    scene->addChild(outer);
    // Drawn after both clips end: must not be clipped at all.
    scene->addChild(fill(kGreen, 400, 10, 20, 20));
    draw();
    EXPECT_THAT(at(100, 160), LooksLike(kRed));    // left, outside the circle
    EXPECT_THAT(at(230, 160), LooksLike(kBlack));  // left, inside the circle
    EXPECT_THAT(at(350, 60), LooksLike(kBlack));   // right
    EXPECT_THAT(at(410, 20), LooksLike(kGreen));
}

TEST_F(ClippingRender, ClippingWorksInsideARenderTexture) {
    paintAndDraw(centredPicture(), circleClipInPicture());
    EXPECT_THAT(at(240, 160), LooksLike(kRed));   // the circle's centre, in the picture
    EXPECT_THAT(at(150, 70), LooksLike(kBlack));  // a corner of the picture, outside it
}

TEST_F(ClippingRender, ARenderTextureHasAStencilOnlyOnceClippedIn) {
    // Graphics memory tells: colour is four bytes a pixel, a stencil at least one more.
    engine::RenderTexture* picture = centredPicture();
    auto* dot = engine::DrawNode::create();
    dot->drawDot({100, 100}, 40, {0, 1, 0, 1});
    paintAndDraw(picture, dot);
    const size_t colour = size_t(200 * 200 * 4);
    EXPECT_EQ(renderer->textures().bytes(), colour);
    EXPECT_THAT(at(240, 160), LooksLike(kGreen));

    paintAndDraw(picture, circleClipInPicture());
    EXPECT_GE(renderer->textures().bytes(), colour + 200 * 200);
    EXPECT_THAT(at(240, 160), LooksLike(kRed));
    EXPECT_THAT(at(150, 70), LooksLike(kBlack));
}

}  // namespace
}  // namespace rendertest
