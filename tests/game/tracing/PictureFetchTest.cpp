// The tracing scene's pictures are decoded ahead, on the loading thread, wherever the game
// knows what comes next: while the mode menu is open, while the expert run's wall shows the
// letter just done, and the arrows of the letter's later strokes. A picture the game held only
// because the scene going away showed it must survive the scene change.
#include "engine/assets/TextureCache.h"
#include "game/activities/tracing/MenuTrace.h"
#include "tests/game/tracing/TracingFixture.h"

namespace tracingtest {
namespace {

class PictureFetchTest : public TracingTest {
  protected:
    void SetUp() override {
        TracingTest::SetUp();
        engine::TextureCache::shared().setDecodeOnLoad(true);  // as the desktop runner has it
    }
    void TearDown() override {
        engine::TextureCache::shared().setDecodeOnLoad(false);
        TracingTest::TearDown();
    }
    static bool decoded(const std::string& picture) {
        engine::TextureCache& cache = engine::TextureCache::shared();
        return cache.contains(picture) && cache.get(picture)->hasPixels();
    }
    // A letter's own pictures, as the scene shows them.
    static std::vector<std::string> picturesOf(int letterIndex, bool capitals) {
        std::vector<std::string> pictures{strokes::outlinePicture(letterIndex, capitals),
                                          strokes::fillPicture(letterIndex, capitals)};
        int strokeCount =
            strokes::decode(strokes::storedCheckpoints(letterIndex, capitals)).strokeCount;
        for (int stroke = 1; stroke <= strokeCount; ++stroke)
            pictures.push_back(strokes::arrowPicture(letterIndex, capitals, stroke));
        return pictures;
    }
};

TEST_F(PictureFetchTest, TheModeMenuDecodesTheTracingOfABeforeAButtonIsTapped) {
    // Opened from the hub, and from a tracing scene whose pictures it shares (home in practice).
    struct Case {
        bool capitals;
        bool fromTracing;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "capitals " << c.capitals << " from tracing " << c.fromTracing);
        engine::TextureCache::shared().clear();
        settings().setBool(keys::kIsCaps, c.capitals);
        if (c.fromTracing) startTracing(Tracing::Mode::Practice, c.capitals, 1);
        startScene(MenuTrace::createScene());
        run(0.5);
        // Set up, not yet entered: nothing of its own is left for its first frame to decode.
        Tracing* next = Tracing::createScene();
        EXPECT_TRUE(next->letterPicture()->texture()->hasPixels());
        EXPECT_TRUE(next->arrowSprite()->texture()->hasPixels());
        EXPECT_TRUE(next->letterWall()->texture()->hasPixels());
        EXPECT_TRUE(next->hand()->texture()->hasPixels());
        for (const std::string& picture : picturesOf(1, c.capitals))
            EXPECT_TRUE(decoded(picture)) << picture;
        startScene(next);
    }
}

TEST_F(PictureFetchTest, TheExpertRunDecodesTheNextLetterWhileTheWallIsShown) {
    // Not while the finished letter bursts and the wall comes down (the decoding took the cores
    // those frames are drawn with), but before the wall has stood a second.
    startTracing(Tracing::Mode::Expert, true, 1);
    ASSERT_GT(traceLetter(), 0);
    struct Moment {
        double afterCompletion;
        bool decodedYet;
    } moments[] = {{0, false}, {1.5, false}, {2.9, false}, {4.0, true}, {7.1, true}};
    for (const Moment& m : moments) {
        runUntilAfterCompletion(m.afterCompletion);
        for (const std::string& picture : picturesOf(2, true))
            EXPECT_EQ(decoded(picture), m.decodedYet) << picture << " at " << m.afterCompletion;
    }
    engine::RefPtr<engine::Texture> outline =
        engine::TextureCache::shared().get(strokes::outlinePicture(2, true));

    runUntilAfterCompletion(7.3);  // the expert run's restart, at 7.2 s
    ASSERT_NE(tracing(), nullptr);
    ASSERT_EQ(tracing()->letterIndex(), 2);
    EXPECT_EQ(tracing()->letterPicture()->texture(), outline.get());
}

TEST_F(PictureFetchTest, LaterStrokesArrowsAreDecodedBeforeTheirStrokeAndOutliveARestart) {
    // A has three strokes; practice starts the same letter again 4.4 s after it is done, and
    // the arrows of the strokes done, let go as each stroke ended, are decoded again for it.
    startTracing(Tracing::Mode::Practice, true, 1);
    Tracing* first = tracing();
    for (int stroke : {2, 3})
        EXPECT_TRUE(decoded(strokes::arrowPicture(1, true, stroke))) << stroke;
    ASSERT_GT(traceLetter(), 0);
    runUntilAfterCompletion(4.3);
    ASSERT_EQ(tracing(), first);
    engine::TextureCache::shared().pollAsync(true);
    for (int stroke : {1, 2, 3})
        EXPECT_TRUE(decoded(strokes::arrowPicture(1, true, stroke))) << "before, " << stroke;
    runUntilAfterCompletion(4.5);
    ASSERT_NE(tracing(), nullptr);
    ASSERT_NE(tracing(), first);
    for (int stroke : {1, 2, 3})
        EXPECT_TRUE(decoded(strokes::arrowPicture(1, true, stroke))) << "after, " << stroke;
}

TEST_F(PictureFetchTest, TheArrowOfAStrokeDoneLeavesTheCacheWhenTheNextStrokeBegins) {
    // In the expert run the next scene is another letter: A's arrows are not fetched again.
    startTracing(Tracing::Mode::Expert, true, 1);
    ASSERT_EQ(traceLetter(), 3);
    engine::TextureCache& cache = engine::TextureCache::shared();
    for (int stroke : {1, 2})
        EXPECT_FALSE(cache.contains(strokes::arrowPicture(1, true, stroke))) << stroke;
    EXPECT_EQ(tracing()->arrowSprite()->textureName(), strokes::arrowPicture(1, true, 3));
}

}  // namespace
}  // namespace tracingtest
