#pragma once
// One of the six pieces of a picture puzzle: its part of the word's card, cut out by the
// piece's mask, with an invisible outline on top. It remembers where it waits and where it
// belongs; the puzzle scene moves it and decides when it is placed.

#include "engine/core/Math.h"
#include "engine/scene/Sprite.h"

namespace engine {
class ClippingNode;
}

class PuzzlePiece : public engine::Sprite {
  public:
    static constexpr int kPieceCount = 6;
    // Each piece's centre as fractions of the card's width and height, from its lower left
    // corner: two rows of three.
    static constexpr engine::Vec2 kPieceCentres[kPieceCount] = {
        {0.216f, 0.7485f},  {0.4975f, 0.6855f}, {0.784f, 0.6855f},
        {0.1645f, 0.3115f}, {0.498f, 0.2485f},  {0.833f, 0.2485f},
    };
    static constexpr engine::Color kOutlineTint{113, 113, 113};

    // pieceNumber 1..6 selects the centre (any other leaves the card's corner on the piece's
    // origin, with a warning), wordNumber 1..78 the card; outline and mask are the piece's
    // pictures.
    static PuzzlePiece* createPuzzlePiece(int pieceNumber, int wordNumber, const char* outline,
                                          const char* mask);

    // The word's card, "res/card_%i.png", with the small-letter overlay "res/l_%i.png" when
    // "is_caps" is false. Anchored at its lower left corner.
    static engine::Sprite* createWordCard(int wordNumber);
    // The centre of a piece on a card of the given size, from the card's lower left corner;
    // (0, 0) for a number outside 1..6.
    static engine::Vec2 pieceCentre(int pieceNumber, engine::Size card);

    engine::Vec2 startPosition;
    engine::Vec2 targetPosition;

    engine::ClippingNode* clipper() const { return clipper_; }
    engine::Sprite* card() const { return card_; }
    engine::Sprite* outline() const { return outline_; }

  private:
    engine::ClippingNode* clipper_ = nullptr;
    engine::Sprite* card_ = nullptr;
    engine::Sprite* outline_ = nullptr;
};
