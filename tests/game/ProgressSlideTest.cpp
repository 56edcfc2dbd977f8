// The progress bar's starting fill and its growth, frame by frame.
#include "game/common/ProgressSlide.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"

namespace {

// Sets the progress and skip settings, adds a bar to the running scene and compares the fraction
// it shows with the fraction it is heading for. The settings are written before addBar, because
// the bar takes its start from them; later changes reach it through updateAgain. Frames then move
// the shown fraction, and the stencil's width is measured to confirm that the picture follows the
// number.
class ProgressSlideTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The frame is 240 wide and the fill 225, so a mix-up of the two widths shows in the
        // stencil checks.
        writePicture("res/progressbar_bg.png", pixelsFor(240), pixelsFor(15));
        writePicture("res/progressbar.png", pixelsFor(225), pixelsFor(15));
        startScene();
    }
    // Points bar at the newest one only; an earlier bar stays in the scene unless the test removes
    // it.
    ProgressSlide* addBar() {
        bar = ProgressSlide::createProgressSlide();
        scene()->addChild(bar);
        return bar;
    }
    // The stencil's one rectangle, as its width over the fill's width.
    float stencilFraction() const {
        const auto& shapes = bar->stencil()->shapes();
        EXPECT_EQ(shapes.size(), 1u);
        // The EXPECT above does not stop the test, so an empty list must be caught before
        // shapes[0] is read. No expected fraction is negative, so -1 fails the caller's check too.
        if (shapes.empty()) return -1;
        return (shapes[0].b.x - shapes[0].a.x) / bar->fill()->contentSize().width;
    }

    ProgressSlide* bar = nullptr;
};

// Without skip the bar starts below its target and has room to grow: at 4 it shows 0.283 and heads
// for 0.343. With skip it starts on the target, 0.343. Values below 0 give an empty bar.
TEST_F(ProgressSlideTest, StartsFromTheTableWithAndWithoutSkip) {
    struct Case {
        int progress;
        bool skip;
        float shown, target;
    } const cases[] = {
        {0, false, 0, 0},         {0, true, 0, 0},           {2, false, 0.074f, 0.134f},
        {4, false, 0.283f, 0.343f}, {4, true, 0.343f, 0.343f}, {10, false, 0.932f, 0.99f},
        {10, true, 0.99f, 0.99f},
        // Free-play tracing keeps adding 2 past the table's end: the bar then shows full.
        {12, false, 0.99f, 0.99f}, {52, true, 0.99f, 0.99f}, {-3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << (c.skip ? " skip" : ""));
        settings().setInt(keys::kCurrentProgress, c.progress);
        settings().setBool(keys::kSkipProgress, c.skip);
        addBar();
        EXPECT_FLOAT_EQ(bar->displayedFraction(), c.shown);
        EXPECT_FLOAT_EQ(bar->targetFraction(), c.target);
        EXPECT_NEAR(stencilFraction(), c.shown, 1e-5);
        EXPECT_FALSE(settings().getBool(keys::kSkipProgress)) << "the flag is used once";
        EXPECT_EQ(settings().getInt(keys::kCurrentProgress), c.progress) << "the key is kept";
        // Takes this bar out so that the next row starts without it; bar is not used again until
        // addBar replaces it.
        bar->removeFromParent();
    }
}

TEST_F(ProgressSlideTest, GrowsFiveThousandthsAFrameUpToItsTarget) {
    settings().setInt(keys::kCurrentProgress, 2);
    addBar();
    float before = bar->displayedFraction();
    // Eleven steps give 0.074 + 11 × 0.005 = 0.129, still one step short of the target 0.134.
    for (int f = 1; f <= 11; ++f) {
        frame();
        EXPECT_NEAR(bar->displayedFraction(), before + 0.005f * float(f), 1e-5) << "frame " << f;
    }
    frame();  // the twelfth frame reaches 0.134 exactly
    EXPECT_FLOAT_EQ(bar->displayedFraction(), 0.134f);
    // Further frames must not carry the bar past its target.
    frames(10);
    EXPECT_FLOAT_EQ(bar->displayedFraction(), 0.134f);
    EXPECT_NEAR(stencilFraction(), 0.134f, 1e-5);
}

TEST_F(ProgressSlideTest, UpdateAgainFillsToTheNextStepAndLetsTheNextBarStartThere) {
    settings().setInt(keys::kCurrentProgress, 4);
    settings().setBool(keys::kSkipProgress, true);
    addBar();
    settings().setInt(keys::kCurrentProgress, 6);
    bar->updateAgain();
    // updateAgain has set the flag again after the first bar used it up; the bar added at the end
    // relies on it to start at 0.55 rather than grow there.
    EXPECT_TRUE(settings().getBool(keys::kSkipProgress));
    EXPECT_FLOAT_EQ(bar->targetFraction(), 0.55f);
    int framesToFill = 0;
    // The way is 0.207, or 41.4 steps of 0.005, so the 42nd frame is a shortened one that lands on
    // the target. The limit of 1000 ends the loop if the bar stops growing.
    while (bar->displayedFraction() < 0.55f && framesToFill < 1000) {
        frame();
        ++framesToFill;
    }
    EXPECT_EQ(framesToFill, 42) << "0.343 to 0.55: about 0.7 s";
    // The next scene's bar starts full at 6.
    addBar();
    EXPECT_FLOAT_EQ(bar->displayedFraction(), 0.55f);
}

TEST_F(ProgressSlideTest, ADisplayAboveItsTargetDropsToIt) {
    settings().setInt(keys::kCurrentProgress, 6);
    // Skip makes the bar start at 0.55, well above the 0.134 it is then given; one frame covers
    // the whole way down, unlike the slow growth upwards.
    settings().setBool(keys::kSkipProgress, true);
    addBar();
    settings().setInt(keys::kCurrentProgress, 2);
    bar->updateAgain();
    frame();
    EXPECT_FLOAT_EQ(bar->displayedFraction(), 0.134f);
}

TEST_F(ProgressSlideTest, SitsAtTheTopCentreWithItsTints) {
    addBar();
    engine::Vec2 top{origin().x + visible().width / 2, origin().y + visible().height - 20};
    EXPECT_EQ(bar->frame()->position(), top);
    EXPECT_EQ(bar->fill()->position(), top);
    EXPECT_EQ(bar->fill()->color(), engine::Color(224, 60, 138));
    // Stops the test unless there are three children, as the next line reads the second by its
    // index.
    ASSERT_EQ(bar->children().size(), 3u);
    auto* track = dynamic_cast<engine::Sprite*>(bar->children()[1]);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->color(), engine::Color(170, 170, 170));
    EXPECT_EQ(track->position(), top);
    // The stencil's rectangle starts at the frame's lower-left corner and is as tall.
    const auto& rect = bar->stencil()->shapes().at(0);
    engine::Size frameSize = bar->frame()->contentSize();
    EXPECT_FLOAT_EQ(rect.a.x, top.x - frameSize.width / 2);
    EXPECT_FLOAT_EQ(rect.a.y, top.y - frameSize.height / 2);
    EXPECT_FLOAT_EQ(rect.b.y - rect.a.y, frameSize.height);
}

TEST_F(ProgressSlideTest, InFreePlayItIsInvisibleButStillUpdates) {
    settings().setBool(keys::kInfiniteMode, true);
    settings().setInt(keys::kCurrentProgress, 2);
    addBar();
    EXPECT_FALSE(bar->isVisible());
    frames(3);
    EXPECT_NEAR(bar->displayedFraction(), 0.074f + 0.015f, 1e-5);
}

// A scene's set-up runs while the scene before still shows its bar; the change then drops
// the pictures nobody holds. The new bar must hold its own by then, or they load again.
TEST_F(ProgressSlideTest, HoldsItsPicturesFromItsSetUpThroughTheSceneChange) {
    // The bar has no parent yet, so this reference alone keeps it alive while removeUnused drops
    // every picture without a holder.
    engine::RefPtr<ProgressSlide> waiting(ProgressSlide::createProgressSlide());
    engine::TextureCache::shared().removeUnused();
    for (const char* picture : {"res/progressbar_bg.png", "res/progressbar.png"})
        EXPECT_TRUE(engine::TextureCache::shared().contains(picture)) << picture;
    bar = waiting.get();
    scene()->addChild(bar);
    frame();
    EXPECT_NEAR(stencilFraction(), 0, 1e-5);
}

TEST_F(ProgressSlideTest, MissingPicturesStillGiveAWorkingBar) {
    writeResource("res/progressbar.png", "broken");
    settings().setInt(keys::kCurrentProgress, 2);
    addBar();
    // Growth from 0.074 to 0.134 takes 12 frames, so 20 are enough even though the fill's picture
    // cannot be decoded.
    frames(20);
    EXPECT_FLOAT_EQ(bar->displayedFraction(), 0.134f);
}

}  // namespace
