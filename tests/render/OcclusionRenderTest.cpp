// A picture that hides what is below it (the letter wall's board): the largest opaque block of
// a picture's cells, and frames that look as they do when everything under the board is drawn,
// with what lies under its opaque part left out, and nothing left out when the board would not
// paint over it.

#include <algorithm>
#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "platform/sdl/PictureCoverage.h"

namespace rendertest {
namespace {

using desktop::PictureCoverage;
constexpr int kCell = PictureCoverage::kCellTexels;

TEST(PictureCoverage, TheOpaqueBlockIsTheLargestRectangleOfOpaqueCells) {
    struct Case {
        const char* name;
        int columns, rows;
        const char* opaque;  // row by row from the top, 'O' for an opaque cell
        float u0, v0, u1, v1;
        bool found;
    } cases[] = {
        {"none opaque", 3, 2, "...|...", 0, 0, 0, 0, false},
        {"all opaque", 3, 2, "OOO|OOO", 0, 0, 1, 1, true},
        {"a wide row beats a tall column", 4, 3, "O...|O...|OOOO", 0, 2 / 3.0f, 1, 1, true},
        {"a block in the middle of a frame", 4, 4, "....|.OO.|.OO.|....", 0.25f, 0.25f, 0.75f,
         0.75f, true},
        {"two blocks: the larger", 6, 2, "OO.OOO|OO.OOO", 0.5f, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = c.columns * kCell, height = c.rows * kCell;
        std::string pattern = c.opaque;
        std::erase(pattern, '|');
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
        // Each opaque cell painted with the ring of texels around it that filtering reads.
        for (int row = 0; row < c.rows; ++row)
            for (int column = 0; column < c.columns; ++column) {
                if (pattern[size_t(row * c.columns + column)] != 'O') continue;
                for (int y = std::max(0, row * kCell - 1);
                     y < std::min(height, (row + 1) * kCell + 1); ++y)
                    for (int x = std::max(0, column * kCell - 1);
                         x < std::min(width, (column + 1) * kCell + 1); ++x)
                        std::fill_n(&rgba[(size_t(y) * size_t(width) + size_t(x)) * 4], 4, 255);
            }
        PictureCoverage coverage(rgba, width, height);
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        ASSERT_EQ(coverage.opaqueBlock(u0, v0, u1, v1), c.found);
        if (!c.found) continue;
        EXPECT_FLOAT_EQ(u0, c.u0);
        EXPECT_FLOAT_EQ(v0, c.v0);
        EXPECT_FLOAT_EQ(u1, c.u1);
        EXPECT_FLOAT_EQ(v1, c.v1);
    }
}

// A 256 × 256 board, opaque but for a clear ring of 32 texels all round (the cells next to
// the ring read it, so they do not count as opaque).
engine::RefPtr<engine::Texture> boardPicture() {
    return makeTexture("board", 256, 256, [](int x, int y) {
        bool inside = x >= 32 && x < 224 && y >= 32 && y < 224;
        return inside ? Rgba{30, 110, 70, 255} : Rgba{0, 0, 0, 0};
    });
}

// A landscape of 256 × 256 texels with some paint in every cell, so none of its quads is left
// out as empty.
engine::RefPtr<engine::Texture> landscapePicture() {
    return makeTexture("landscape", 256, 256, [](int x, int y) {
        int alpha = 120 + (x + y) % 100;
        return Rgba{alpha * x / 256, alpha * y / 256, alpha / 2, alpha};
    });
}

class Occlusion : public RenderTest {
  protected:
    void SetUp() override { open(480, 320); }

    // What lies under the board: a landscape over the window, a small picture and a dot
    // wholly under it, a picture across its edge. Then the board, and a picture over it.
    engine::Sprite* buildScene() {
        scene->removeAllChildren();
        scene->addChild(fill({40, 90, 160, 255}, 0, 0, 480, 320));
        landscape = landscapePicture();
        auto* ground = engine::Sprite::createWithTexture(landscape.get());
        ground->setContentSize({480, 320});
        ground->setPosition({240, 160});
        scene->addChild(ground);
        small = solidTexture(16, kRed);
        for (engine::Vec2 at : {engine::Vec2{240, 160}, engine::Vec2{330, 200}}) {
            auto* picture = engine::Sprite::createWithTexture(small.get());
            picture->setContentSize({60, 60});
            picture->setPosition(at);
            scene->addChild(picture);
        }
        auto* dot = engine::DrawNode::create();
        dot->drawDot({200, 140}, 20, {1, 1, 0, 1});
        scene->addChild(dot);
        board = boardPicture();
        auto* sprite = engine::Sprite::createWithTexture(board.get());
        sprite->setContentSize({320, 256});  // its opaque cells from (160, 96) to (320, 224)
        sprite->setPosition({240, 160});
        scene->addChild(sprite);
        auto* over = engine::Sprite::createWithTexture(small.get());
        over->setContentSize({40, 40});
        over->setPosition({250, 170});
        scene->addChild(over);
        return sprite;
    }

    engine::RefPtr<engine::Texture> landscape, small, board;
};

int worstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST_F(Occlusion, WhatTheBoardPaintsOverIsLeftOutAndTheFrameLooksTheSame) {
    struct Case {
        const char* name;
        engine::Vec2 position;
        float scale;
        bool dotHidden;  // the dot's dozens of triangles are left out
    } cases[] = {
        {"in the middle", {240, 160}, 1, true},
        {"between pixels", {240.3f, 161.7f}, 1, true},
        {"coming down, half above the window", {240, 330}, 1, false},
        {"scaled down", {236, 158}, 0.77f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto place = [&](engine::Sprite* board) {
            board->setPosition(c.position);
            board->setScale(c.scale);
            return board;
        };
        place(buildScene());
        draw();
        std::vector<uint8_t> drawn = pixels;
        int allTriangles = renderer->trianglesLastFrame();

        place(buildScene())->setHidesWhatIsBelow(true);
        draw();
        if (c.dotHidden) {
            EXPECT_LT(renderer->trianglesLastFrame(), allTriangles);
        }
        // Texture coordinates interpolated over the quads cut at the board's edge may round a
        // level apart.
        EXPECT_LE(worstDifference(pixels, drawn), 1);
    }
    EXPECT_THAT(at(250, 170), LooksLike(kRed)) << "drawn after the board, over it";
    EXPECT_THAT(at(180, 110), LooksLike(Rgba{30, 110, 70, 255}));
}

TEST_F(Occlusion, NothingIsLeftOutWhenTheBoardDoesNotPaintOverIt) {
    struct Case {
        const char* name;
        std::function<void(engine::Sprite&)> change;
    } cases[] = {
        {"faded", [](engine::Sprite& b) { b.setOpacity(200); }},
        {"hidden with its parent",
         [this](engine::Sprite& b) {
             auto* parent = engine::Node::create();
             b.retain();
             b.removeFromParent();
             parent->addChild(&b);
             b.release();
             b.setPosition({240, 160});
             scene->addChild(parent);
             parent->setVisible(false);
         }},
        {"a clip's content",
         [](engine::Sprite& b) {
             auto* stencil = engine::DrawNode::create();
             stencil->drawDot({240, 160}, 60, {1, 1, 1, 1});
             auto* clip = engine::ClippingNode::create(stencil);
             engine::Node* parent = b.parent();
             b.retain();
             b.removeFromParent();
             clip->addChild(&b);
             b.release();
             parent->addChild(clip);
         }},
        {"rotated", [](engine::Sprite& b) { b.setRotation(10); }},
        {"no longer hiding", [](engine::Sprite& b) { b.setHidesWhatIsBelow(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* plain = buildScene();
        c.change(*plain);
        draw();
        std::vector<uint8_t> drawn = pixels;
        int allTriangles = renderer->trianglesLastFrame();

        engine::Sprite* hiding = buildScene();
        hiding->setHidesWhatIsBelow(true);
        c.change(*hiding);
        draw();
        EXPECT_EQ(renderer->trianglesLastFrame(), allTriangles);
        EXPECT_EQ(worstDifference(pixels, drawn), 0);
    }
}

}  // namespace
}  // namespace rendertest
