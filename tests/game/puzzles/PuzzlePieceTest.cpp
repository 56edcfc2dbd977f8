// A puzzle piece: its clipped card placed by the piece centre table, the small-letter overlay,
// the invisible outline, and piece numbers outside the table.
#include "game/activities/puzzles/PuzzlePiece.h"

#include "engine/scene/ClippingNode.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"

namespace {

class PuzzlePieceTest : public gametest::GameTest {
  protected:
    PuzzlePiece* makePiece(int pieceNumber, int word, bool capitals) {
        settings().setBool(keys::kIsCaps, capitals);
        engine::Scene* scene = startScene();
        std::string outline = engine::stringf("res/o_puzzle_%i.png", pieceNumber);
        std::string mask = engine::stringf("res/puzzle_%i.png", pieceNumber);
        auto* piece =
            PuzzlePiece::createPuzzlePiece(pieceNumber, word, outline.c_str(), mask.c_str());
        scene->addChild(piece);
        return piece;
    }
};

TEST_F(PuzzlePieceTest, CardIsClippedByTheMaskAndCentredOnThePiece) {
    const float fractions[6][2] = {{0.216f, 0.7485f},  {0.4975f, 0.6855f}, {0.784f, 0.6855f},
                                   {0.1645f, 0.3115f}, {0.498f, 0.2485f},  {0.833f, 0.2485f}};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        PuzzlePiece* piece = makePiece(n, 29, true);
        EXPECT_EQ(piece->texture(), nullptr) << "a piece has no picture of its own";
        EXPECT_EQ(piece->startPosition, (engine::Vec2{0, 0}));
        EXPECT_EQ(piece->targetPosition, (engine::Vec2{0, 0}));
        ASSERT_EQ(piece->children().size(), 2u);
        auto* clipper = dynamic_cast<engine::ClippingNode*>(piece->children()[0]);
        ASSERT_NE(clipper, nullptr);
        EXPECT_EQ(clipper->position(), (engine::Vec2{0, 0}));
        auto* stencil = dynamic_cast<engine::Sprite*>(clipper->stencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->textureName(), engine::stringf("res/puzzle_%i.png", n));
        EXPECT_FALSE(clipper->isInverted());
        EXPECT_FLOAT_EQ(clipper->alphaThreshold(), 0);

        ASSERT_EQ(clipper->children().size(), 1u);
        engine::Sprite* card = piece->card();
        EXPECT_EQ(clipper->children()[0], card);
        EXPECT_EQ(card->textureName(), "res/card_29.png");
        EXPECT_EQ(card->anchorPoint(), (engine::Vec2{0, 0}));
        engine::Size size = card->contentSize();
        EXPECT_GT(size.width, 0);
        EXPECT_NEAR(card->position().x, -fractions[n - 1][0] * size.width, 1e-3);
        EXPECT_NEAR(card->position().y, -fractions[n - 1][1] * size.height, 1e-3);
        EXPECT_TRUE(card->children().empty()) << "capitals: no overlay";

        engine::Sprite* outline = piece->outline();
        EXPECT_EQ(piece->children()[1], outline);
        EXPECT_EQ(outline->textureName(), engine::stringf("res/o_puzzle_%i.png", n));
        EXPECT_EQ(outline->color(), (engine::Color{113, 113, 113}));
        EXPECT_EQ(outline->opacity(), 0);
    }
}

TEST_F(PuzzlePieceTest, SmallLetterOverlayAnchorsAtTheBottomExceptForVacuum) {
    struct Case {
        int word;
        engine::Vec2 anchor;
        float xOfWidth, yOfHeight;
    } const cases[] = {
        {1, {0.5f, 0}, 0.5f, 0},
        {73, {0.5f, 0}, 0.5f, 0},
        {74, {1, 0.5f}, 1, 0.5f},
        {75, {0.5f, 0}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PuzzlePiece* piece = makePiece(2, c.word, false);
        engine::Sprite* card = piece->card();
        ASSERT_EQ(card->children().size(), 1u);
        auto* overlay = dynamic_cast<engine::Sprite*>(card->children()[0]);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->textureName(), engine::stringf("res/l_%i.png", c.word));
        EXPECT_EQ(overlay->anchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(overlay->position().x, c.xOfWidth * card->contentSize().width);
        EXPECT_FLOAT_EQ(overlay->position().y, c.yOfHeight * card->contentSize().height);
    }
}

TEST_F(PuzzlePieceTest, PieceNumberOutsideTheTableLeavesTheCardAtTheOrigin) {
    for (int n : {0, 7, -1}) {
        SCOPED_TRACE(n);
        engine::Scene* scene = startScene();
        clearEvents();
        auto* piece =
            PuzzlePiece::createPuzzlePiece(n, 5, "res/o_puzzle_1.png", "res/puzzle_1.png");
        scene->addChild(piece);
        EXPECT_EQ(piece->card()->position(), (engine::Vec2{0, 0}));
        EXPECT_EQ(countOf("warning"), 1);
    }
}

}  // namespace
