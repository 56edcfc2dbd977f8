// However long a child scribbles, and however many dots the letter wall holds, a frame draws
// the same: painted dots are baked into pictures once, never drawn again dot by dot.
#include <algorithm>
#include <memory>

#include "tests/game/tracing/CountingRenderer.h"
#include "tests/game/tracing/TracingFixture.h"

namespace tracingtest {
namespace {

class PaintCostTest : public TracingTest {
  protected:
    void SetUp() override {
        TracingTest::SetUp();
        auto owned = std::make_unique<CountingRenderer>();
        renderer = owned.get();
        director->setRenderer(std::move(owned));
    }
    // Moves the finger to and fro across the letter for that many frames.
    void scribble(int moves) {
        for (int i = 0; i < moves; ++i)
            moveTo(center + Vec2{float((i % 40) - 20) * 2, 0});
    }
    CountingRenderer* renderer = nullptr;
    Vec2 center;
};

TEST_F(PaintCostTest, AFrameDrawsTheSameAfterTenMovesAndAfterThreeThousand) {
    Tracing* scene = startTracing(Tracing::Mode::Practice, true, 15);  // O: one long stroke
    center = scene->remainingCircles().front()->position();
    // Measured with the finger lifted and the sparkles gone, so only the paint differs.
    auto quietFrame = [&] {
        up();
        run(2);
        return renderer->frame.screenVertices;
    };
    down(center);
    scribble(10);
    size_t early = quietFrame();
    down(center);
    scribble(3000);
    size_t late = quietFrame();
    EXPECT_EQ(scene->stencil()->dotCount(), 30100u);
    EXPECT_EQ(late, early);
    // Each move's ten dots (32 triangles each) show at once, drawn as they are, and are baked
    // into the stencil's picture a few frames later, once.
    down(center);
    size_t baked = renderer->total.textureVertices;
    size_t still = renderer->frame.screenVertices;
    moveTo(center + Vec2{1, 0});
    EXPECT_EQ(scene->stencil()->waitingDots(), 10u);
    EXPECT_GE(renderer->frame.screenVertices - still, 10u * 32 * 3);  // the sparkle's besides
    frames(DotCanvas::kFramesBeforeBake - 1);
    EXPECT_EQ(scene->stencil()->waitingDots(), 0u);
    EXPECT_EQ(renderer->total.textureVertices - baked, 10u * 32 * 3);
}

TEST_F(PaintCostTest, OnlyThePaintedPartOfTheStencilAndTheFillIsDrawnAndItHoldsEveryDot) {
    Tracing* scene = startTracing(Tracing::Mode::Practice, true, 15);
    EXPECT_FALSE(scene->stencil()->picture()->isVisible()) << "nothing painted yet";
    EXPECT_FALSE(scene->fill()->isVisible());
    engine::Sprite* letter = scene->letterPicture();
    Vec2 corner = letter->position() -
                  Vec2{letter->contentSize().width / 2, letter->contentSize().height / 2};
    center = scene->remainingCircles().front()->position();
    down(center);
    // Out to both sides and down, well within the letter's picture.
    for (Vec2 to : {center + Vec2{-30, -40}, center + Vec2{60, -10}, center + Vec2{10, -90}})
        slideTo(to);
    engine::Rect stencilPart = scene->stencil()->picture()->boundingBox();
    engine::Rect fillPart = scene->fill()->boundingBox();
    engine::Rect letterArea{corner, letter->contentSize()};
    EXPECT_LT(fillPart.size.width * fillPart.size.height,
              letterArea.size.width * letterArea.size.height);
    auto holds = [](const engine::Rect& part, Vec2 p) {
        constexpr float kSlack = 1e-3f;
        return p.x >= part.origin.x - kSlack && p.y >= part.origin.y - kSlack &&
               p.x <= part.origin.x + part.size.width + kSlack &&
               p.y <= part.origin.y + part.size.height + kSlack;
    };
    const auto& record = Tracing::boardPoints[14];
    ASSERT_FALSE(record.empty());
    for (Vec2 dot : record) {
        for (Vec2 edge : {Vec2{-18, 0}, Vec2{18, 0}, Vec2{0, -18}, Vec2{0, 18}}) {
            Vec2 p = corner + dot + edge;
            ASSERT_TRUE(holds(letterArea, p));
            EXPECT_TRUE(holds(stencilPart, p)) << p.x << ", " << p.y;
            EXPECT_TRUE(holds(fillPart, p)) << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(stencilPart, fillPart) << "the fill is cut to the stencil's part";
}

TEST_F(PaintCostTest, TheWallDrawsTheSameWithAThousandDotsAndWithFortyThousand) {
    size_t wallFrame[2] = {0, 0};
    const size_t dots[2] = {1000, 40000};
    for (int run = 0; run < 2; ++run) {
        Tracing::clearBoardPoints();
        for (size_t i = 0; i < dots[run]; ++i)
            Tracing::boardPoints[i % 26].push_back({float(i % 200), float(i % 150)});
        startTracing(Tracing::Mode::Expert, true, 9);
        traceLetter();
        runUntilAfterCompletion(3.0);
        wallFrame[run] = renderer->frame.screenVertices;
        size_t onWall = 0, recorded = 0;
        for (int letter = 1; letter <= 26; ++letter) {
            onWall += dynamic_cast<DotCanvas*>(tracing()->letterWall()->getChildByTag(letter))
                          ->dotCount();
            recorded += Tracing::boardPoints[size_t(letter - 1)].size();
        }
        EXPECT_EQ(onWall, recorded);
        EXPECT_GT(recorded, dots[run]);
    }
    EXPECT_EQ(wallFrame[1], wallFrame[0]);
}

TEST_F(PaintCostTest, ACanvasDrawsWaitingDotsUntilItBakesThemInBatchesAndKeepsCounting) {
    startScene();
    auto* canvas = DotCanvas::create({{-10, -20}, {100, 50}}, 0.5f);
    scene()->addChild(canvas);
    EXPECT_EQ(canvas->picture()->contentSize(), (engine::Size{50, 25}));
    EXPECT_FLOAT_EQ(canvas->picture()->scale(), 2);
    EXPECT_EQ(canvas->picture()->position(), (Vec2{40, 5}));
    size_t passes = renderer->total.textureDraws;
    for (int i = 0; i < 5000; ++i)
        canvas->paintDot({float(i % 90), 0}, 3, 8, {1, 1, 1, 1});
    EXPECT_EQ(canvas->dotCount(), 5000u);
    EXPECT_EQ(canvas->waitingDots(), 5000u % 2048);
    EXPECT_EQ(renderer->total.textureDraws - passes, 2u) << "two full batches baked at once";
    frame();
    EXPECT_EQ(canvas->waitingDots(), 5000u % 2048) << "the rest waits, drawn as it is";
    EXPECT_EQ(renderer->frame.screenVertices, 4 + (5000u % 2048) * 8 * 3);
    frames(DotCanvas::kFramesBeforeBake - 1);
    EXPECT_EQ(canvas->waitingDots(), 0u);
    EXPECT_EQ(renderer->total.textureDraws - passes, 3u);
    EXPECT_EQ(renderer->frame.screenVertices, 4u) << "the picture alone";
    EXPECT_EQ(renderer->total.textureVertices, 5000u * 8 * 3);
    frame();
    EXPECT_EQ(renderer->total.textureDraws - passes, 3u) << "nothing waiting, nothing baked";
}

TEST_F(PaintCostTest, ACanvasShowsOnlyThePartAskedForWithinItsArea) {
    startScene();
    auto* canvas = DotCanvas::create({{-10, -20}, {100, 50}}, 0.5f);
    scene()->addChild(canvas);
    struct Case {
        engine::Rect part;
        bool shown;
        engine::Rect region;  // picture fractions, counted from the bottom (rows run bottom up)
        engine::Size size;
        Vec2 position;
    };
    const Case cases[] = {
        {{{0, 0}, {20, 10}}, true, {{0.1f, 0.4f}, {0.2f, 0.2f}}, {10, 5}, {10, 5}},
        {{{-50, 20}, {200, 100}}, true, {{0, 0.8f}, {1, 0.2f}}, {50, 5}, {40, 25}},  // clamped
        {{{200, 0}, {10, 10}}, false, {}, {}, {}},                                   // outside
        {{}, false, {}, {}, {}},                                                     // nothing
    };
    for (const Case& c : cases) {
        canvas->showOnly(c.part);
        engine::Sprite* picture = canvas->picture();
        EXPECT_EQ(picture->isVisible(), c.shown);
        if (!c.shown) continue;
        engine::Rect region = picture->textureRegion();
        EXPECT_NEAR(region.origin.x, c.region.origin.x, 1e-5f);
        EXPECT_NEAR(region.origin.y, c.region.origin.y, 1e-5f);
        EXPECT_NEAR(region.size.width, c.region.size.width, 1e-5f);
        EXPECT_NEAR(region.size.height, c.region.size.height, 1e-5f);
        EXPECT_EQ(picture->contentSize(), c.size);
        EXPECT_EQ(picture->position(), c.position);
    }
}

TEST_F(PaintCostTest, TheNextWallPaintsOnlyTheDotsRecordedSince) {
    for (size_t i = 0; i < 26 * 100; ++i)
        Tracing::boardPoints[i % 26].push_back({50, 50});
    // What is drawn into pictures from the letter's start until its wall is down.
    auto showWall = [&](int letter) {
        startTracing(Tracing::Mode::Expert, true, letter);
        size_t before = renderer->total.textureVertices;
        traceLetter();
        runUntilAfterCompletion(2.05);
        return renderer->total.textureVertices - before;
    };
    auto miniatureOf = [&](int letter) {
        return dynamic_cast<DotCanvas*>(tracing()->letterWall()->getChildByTag(letter));
    };
    // Painting a miniature dot costs 16 triangles, a stencil dot 32.
    size_t first = showWall(3);
    EXPECT_GE(first, (2600 + Tracing::boardPoints[2].size() - 100) * 16 * 3);
    engine::Texture* pictureOfB = miniatureOf(2)->texture();

    size_t recordedC = Tracing::boardPoints[2].size();
    size_t second = showWall(4);
    EXPECT_EQ(second, (Tracing::boardPoints[3].size() - 100) * (32 + 16) * 3)
        << "only D's new dots, on the stencil and on D's miniature; the other letters keep "
           "their pictures";
    EXPECT_EQ(miniatureOf(2)->texture(), pictureOfB);
    EXPECT_EQ(miniatureOf(2)->dotCount(), 100u);
    EXPECT_EQ(miniatureOf(3)->dotCount(), recordedC);

    // The mode menu empties the record: every picture starts again.
    Tracing::clearBoardPoints();
    Tracing::boardPoints[1].push_back({60, 60});
    showWall(5);
    EXPECT_NE(miniatureOf(2)->texture(), pictureOfB);
    EXPECT_EQ(miniatureOf(2)->dotCount(), 1u);
    EXPECT_EQ(miniatureOf(3)->dotCount(), 0u);
}

TEST_F(PaintCostTest, TheWallsMiniaturesArePaintedAheadAFewAFrameAndNoneInTheWallsFrame) {
    // Every letter's picture is new (the record was emptied), and each has dots to paint.
    for (size_t i = 0; i < 26 * 100; ++i)
        Tracing::boardPoints[i % 26].push_back({50, 50});
    Tracing* scene = startTracing(Tracing::Mode::Expert, true, 3);
    traceLetter();
    size_t wallFrame = 0, mostInAFrame = 0;
    bool wallCame = false;
    while (!wallCame) {
        size_t before = renderer->total.textureDraws;
        frame();
        size_t passes = renderer->total.textureDraws - before;
        wallCame = scene->letterWall()->getChildByTag(1) != nullptr;
        if (wallCame)
            wallFrame = passes;
        else
            mostInAFrame = std::max(mostInAFrame, passes);
        ASSERT_LT(director->time() - completedAt, 2.1) << "the wall never came";
    }
    EXPECT_EQ(wallFrame, 0u) << "every miniature was painted and baked before the wall came";
    EXPECT_LE(mostInAFrame, 3u) << "a new picture, a miniature's bake and the stencil's at most";
}

}  // namespace
}  // namespace tracingtest
