// The landscape: what each row holds on the first frame and how it grows, frame by frame.
#include "game/common/Background.h"

#include <cmath>
#include <map>

#include "engine/assets/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"

namespace {

// Widths in points that the content scale turns into whole pixels.
constexpr float kFarWidth = 360, kNearWidth = 240, kFrontWidth = 300, kGroundWidth = 300,
                kCloudWidth = 120;

class BackgroundTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        writePicture("res/bg4.png", pixelsFor(kFarWidth), 8);
        writePicture("res/bg3.png", pixelsFor(kNearWidth), 8);
        writePicture("res/bg2.png", pixelsFor(kFrontWidth), 8);
        writePicture("res/bg0.png", pixelsFor(kGroundWidth), 8);
        writePicture("res/cloud.png", pixelsFor(kCloudWidth), 8);
    }

    // A scene whose world layer starts at x, with the background below it.
    Background* start(float x) {
        followed = startSceneWithLayer();
        followed->setPositionX(x);
        background = Background::createBackground(followed);
        scene()->addChild(background, 0);
        return background;
    }
    std::vector<engine::Sprite*> tiles(engine::Layer* row) const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : row->children())
            found.push_back(dynamic_cast<engine::Sprite*>(child));
        return found;
    }
    std::map<engine::Layer*, size_t> counts() const {
        std::map<engine::Layer*, size_t> count;
        for (engine::Layer* row : rows()) count[row] = row->children().size();
        return count;
    }
    std::vector<engine::Layer*> rows() const {
        return {background->farHills(), background->nearHills(), background->front(),
                background->clouds()};
    }
    // Every tile of the row on screen covers the visible width without a gap.
    void expectCovered(engine::Layer* row, float reach) {
        float screenLeft = origin().x, screenRight = origin().x + visible().width;
        std::vector<std::pair<float, float>> spans;
        for (engine::Sprite* tile : tiles(row)) {
            float left = row->position().x + tile->position().x;
            spans.push_back({left, left + reach});
        }
        std::sort(spans.begin(), spans.end());
        float covered = screenLeft;
        for (auto [left, right] : spans) {
            if (left > covered) break;
            covered = std::max(covered, right);
        }
        EXPECT_GE(covered, screenRight) << "bare sky from x " << covered;
    }

    engine::Layer* followed = nullptr;
    Background* background = nullptr;
};

TEST_F(BackgroundTest, BuildsSkyAndRowsInDrawingOrder) {
    start(0);
    const auto& children = background->children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], background->sky());
    EXPECT_EQ(children[1], background->farHills());
    EXPECT_EQ(children[2], background->nearHills());
    EXPECT_EQ(children[3], background->front());
    EXPECT_EQ(children[4], background->clouds());
    EXPECT_EQ(background->sky()->color(), engine::Color(158, 242, 246));
    EXPECT_EQ(background->sky()->opacity(), 255);
    EXPECT_EQ(background->sky()->contentSize(), engine::Size(4000, 4000));
}

TEST_F(BackgroundTest, InAMenuTheRowsStopAtTheLookAheadAndStayStill) {
    start(0);
    // limit = 480 + 200 = 680: tiles while k × pitch < 680.
    auto first = counts();
    EXPECT_EQ(first[background->farHills()], 2u);         // pitch 359: 0, 359
    EXPECT_EQ(first[background->nearHills()], 3u);        // pitch 239: 0, 239, 478
    EXPECT_EQ(first[background->front()], 2u * 3u);       // pitch 299: 0, 299, 598; two each
    EXPECT_EQ(first[background->clouds()], 3u);           // pitch 239
    frames(120);
    EXPECT_EQ(counts(), first);
    auto near = tiles(background->nearHills());
    EXPECT_FLOAT_EQ(near[0]->position().x, -1);
    EXPECT_FLOAT_EQ(near[1]->position().x, 238);
    EXPECT_FLOAT_EQ(near[2]->position().x, 477);
}

TEST_F(BackgroundTest, FrontTilesCarryTheirGroundStrip) {
    start(0);
    auto front = tiles(background->front());
    ASSERT_EQ(front.size(), 6u);
    for (size_t i = 0; i < front.size(); i += 2) {
        EXPECT_EQ(front[i]->textureName(), "res/bg2.png");
        EXPECT_EQ(front[i]->anchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(front[i + 1]->textureName(), "res/bg0.png");
        EXPECT_EQ(front[i + 1]->anchorPoint(), engine::Vec2(0, 1));
        EXPECT_FLOAT_EQ(front[i + 1]->position().x, front[i]->position().x);
        EXPECT_FLOAT_EQ(front[i + 1]->position().y, origin().y + 16);
        EXPECT_TRUE(front[i + 1]->isVisible());
    }
}

TEST_F(BackgroundTest, HiddenGroundTilesStillExist) {
    settings().setBool(keys::kHideGround, true);
    start(0);
    auto front = tiles(background->front());
    ASSERT_EQ(front.size(), 6u);
    for (size_t i = 0; i < front.size(); ++i)
        EXPECT_EQ(front[i]->isVisible(), i % 2 == 0) << front[i]->textureName();
}

TEST_F(BackgroundTest, ParallaxMovesEachRowByItsFactor) {
    start(-1000);
    frame();
    EXPECT_FLOAT_EQ(background->clouds()->position().x, -80);
    EXPECT_FLOAT_EQ(background->farHills()->position().x, -200);
    EXPECT_FLOAT_EQ(background->nearHills()->position().x, -550);
    EXPECT_FLOAT_EQ(background->front()->position().x, -1000);
    for (engine::Layer* row : rows()) EXPECT_FLOAT_EQ(row->position().y, 0);
}

TEST_F(BackgroundTest, FarAlongTheLandscapeTheFirstFrameIsFilledAndCostsNoMore) {
    struct RowShape {
        const char* name;
        engine::Layer* (Background::*row)() const;
        float width;   // of one tile
        double pitch;  // from one tile to the next
        size_t perTile;
    };
    const RowShape shapes[] = {{"far", &Background::farHills, kFarWidth, kFarWidth - 1, 1},
                               {"near", &Background::nearHills, kNearWidth, kNearWidth - 1, 1},
                               {"front", &Background::front, kFrontWidth, kGroundWidth - 1, 2}};
    start(0);
    std::map<std::string, size_t> atStart;
    for (const RowShape& shape : shapes)
        atStart[shape.name] = (background->*shape.row)()->children().size();

    for (float x : {-2000.0f, -50000.0f, -123456.5f}) {
        scene()->removeChild(background);
        followed->setPositionX(x);
        background = Background::createBackground(followed);
        scene()->addChild(background, 0);  // entering builds the first frame at once
        for (const RowShape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(x));
            engine::Layer* row = (background->*shape.row)();
            expectCovered(row, shape.width);
            // No more than the landscape's start needs, give or take the tile cut by the edge.
            EXPECT_LE(row->children().size(), atStart[shape.name] + shape.perTile);
            // The same places as if every earlier tile had been made.
            for (engine::Sprite* tile : tiles(row)) {
                double k = (double(tile->position().x) + 1) / shape.pitch;
                EXPECT_NEAR(k, std::round(k), 1e-3) << tile->position().x;
            }
        }
        EXPECT_LE(background->clouds()->children().size(), 5u);
    }
}

TEST_F(BackgroundTest, RestoredAt2000TheFrontRowHoldsTheTilesThatCanBeSeen) {
    start(-2000);
    // Visible from 2000 to 2480 in the row: tiles 6 (1793) to 8 (2391); the row then reaches
    // 2691 ≥ 2000 + 680.
    auto front = tiles(background->front());
    ASSERT_EQ(front.size(), 6u);
    EXPECT_FLOAT_EQ(front[0]->position().x, 6 * 299 - 1);
    EXPECT_FLOAT_EQ(front[4]->position().x, 8 * 299 - 1);
    frames(30);
    EXPECT_EQ(tiles(background->front()).size(), 6u) << "still: nothing more to build";
}

TEST_F(BackgroundTest, RowsGrowAtMostOneTilePerFrame) {
    start(0);
    for (int step = 0; step < 240; ++step) {
        auto before = counts();
        // A fast walk, and now and then a jump far ahead.
        followed->setPositionX(followed->position().x - (step % 60 == 59 ? 3000.0f : 25.0f));
        frame();
        for (engine::Layer* row : rows()) {
            size_t perTile = row == background->front() ? 2 : 1;
            EXPECT_LE(row->children().size(), before[row] + perTile) << "frame " << step;
        }
    }
    // And it catches up: the front row covers the screen again after a walk.
    for (int i = 0; i < 10; ++i) frame();
    expectCovered(background->front(), kFrontWidth);
}

TEST_F(BackgroundTest, CloudsCycleThroughTheTable) {
    start(0);
    EXPECT_EQ(background->cloudCursor(), 3);
    for (int i = 0; i < 900; ++i) {
        followed->setPositionX(followed->position().x - 20);
        frame();
    }
    const float pitch = visible().width / 2 - 1;
    auto clouds = tiles(background->clouds());
    ASSERT_GE(clouds.size(), 7u);
    for (engine::Sprite* cloud : clouds) {
        int k = int(std::lround((cloud->position().x + 1) / pitch));
        int entry = k % 6;
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(cloud->position().x, float(k) * pitch - 1);
        EXPECT_FLOAT_EQ(cloud->scale(), Background::kCloudScale[entry]);
        EXPECT_FLOAT_EQ(cloud->position().y,
                        origin().y + visible().height - Background::kCloudDrop[entry]);
        EXPECT_EQ(cloud->color(), engine::Color::white()) << "clouds are never tinted";
        EXPECT_EQ(cloud->anchorPoint(), engine::Vec2(0, 0));
    }
    // The seventh cloud uses the first entry again.
    engine::Sprite* seventh = nullptr;
    for (engine::Sprite* cloud : clouds)
        if (std::lround((cloud->position().x + 1) / pitch) == 6) seventh = cloud;
    ASSERT_NE(seventh, nullptr);
    EXPECT_FLOAT_EQ(seventh->scale(), 1.0f);
    EXPECT_FLOAT_EQ(seventh->position().y, origin().y + visible().height - 50);
}

TEST_F(BackgroundTest, TilesTakeTheirWorldsTint) {
    const engine::Color untinted = engine::Color::white();
    struct WorldTints {
        int world;
        engine::Color front, ground, near, far;
    } const worlds[] = {
        {1, {164, 246, 76}, {57, 197, 30}, {132, 227, 65}, {111, 236, 245}},
        {2, {243, 130, 174}, {229, 72, 141}, {243, 97, 146}, {111, 236, 245}},
        {3, {202, 165, 245}, {132, 64, 229}, {172, 137, 237}, {111, 236, 245}},
        {0, untinted, untinted, untinted, untinted},
        {4, untinted, untinted, untinted, untinted},
    };
    for (const WorldTints& tints : worlds) {
        SCOPED_TRACE(tints.world);
        settings().setInt(keys::kCurrentWorld, tints.world);
        start(0);
        auto front = tiles(background->front());
        EXPECT_EQ(front[0]->color(), tints.front);
        EXPECT_EQ(front[1]->color(), tints.ground);
        EXPECT_EQ(tiles(background->nearHills())[0]->color(), tints.near);
        EXPECT_EQ(tiles(background->farHills())[0]->color(), tints.far);
        EXPECT_EQ(tiles(background->clouds())[0]->color(), untinted);
    }
}

TEST_F(BackgroundTest, TheWorldIsReadWhenATileIsMade) {
    settings().setInt(keys::kCurrentWorld, 1);
    start(0);
    settings().setInt(keys::kCurrentWorld, 2);
    followed->setPositionX(-400);
    frames(5);
    auto front = tiles(background->front());
    EXPECT_EQ(front.front()->color(), engine::Color(164, 246, 76));
    EXPECT_EQ(front.back()->color(), engine::Color(229, 72, 141));
}

TEST_F(BackgroundTest, MissingOrBrokenPicturesLeaveTheirRowEmpty) {
    writeResource("res/bg3.png", "not a picture");
    writeResource("res/bg0.png", "");
    start(-500);
    frames(60);
    EXPECT_TRUE(background->nearHills()->children().empty());
    EXPECT_TRUE(background->front()->children().empty()) << "its pitch comes from the ground";
    EXPECT_FALSE(background->farHills()->children().empty());
    EXPECT_GT(countOf("warning"), 0);
}

TEST_F(BackgroundTest, WithoutALayerToFollowItStandsStill) {
    startScene();
    auto* still = Background::createBackground(nullptr);
    scene()->addChild(still);
    frames(10);
    EXPECT_EQ(still->front()->children().size(), 6u);
}

TEST_F(BackgroundTest, ItsPicturesOutliveTheSceneBeforeUntilItsTilesShowThem) {
    // A scene is set up while the one before still runs; the director then drops the pictures
    // nobody holds and enters the new scene, whose landscape makes its tiles only then.
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    auto* layer = engine::Layer::create();
    next->addChild(layer);
    next->addChild(Background::createBackground(layer));
    engine::AutoreleasePool::shared().drain();  // the set-up's frame ends
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.removeUnused();
    for (const char* picture :
         {"res/bg4.png", "res/bg3.png", "res/bg2.png", "res/bg0.png", "res/cloud.png"})
        EXPECT_TRUE(cache.contains(picture)) << picture << " would be decoded a second time";
}

}  // namespace
