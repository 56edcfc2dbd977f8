#pragma once
// A puzzle scene on the virtual clock with the stand-in cat, and the moves a child makes with
// the waiting piece.

#include "game/activities/puzzles/PuzzlePiece.h"
#include "game/activities/puzzles/Puzzles.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestCat.h"
#include "tests/game/spelling/SpellingFixture.h"

namespace gametest {

class PuzzlesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeTestCat(*this);
    }

    // A world-mode puzzle of the word, or a free-play one when word is 0.
    Puzzles* startPuzzles(int word, bool capitals = true) {
        settings().setBool(keys::kIsCaps, capitals);
        settings().setBool(keys::kInfiniteMode, word == 0);
        if (word) {
            settings().setInt(keys::kWhichLetter, word);
            settings().setInt(keys::kCurrentWorld, (word - 1) / 26 + 1);
        }
        puzzles = Puzzles::createScene();
        startScene(puzzles);
        return puzzles;
    }

    // The unplaced piece at the waiting place (there is exactly one).
    PuzzlePiece* waitingPiece() const {
        for (PuzzlePiece* piece : puzzles->pieces())
            if (piece->position().distance(puzzles->startSlot(0)) < 0.01f) return piece;
        return nullptr;
    }

    // Picks the waiting piece up, moves it to `to` and lets go there exactly.
    void dropWaitingPieceAt(engine::Vec2 to) {
        PuzzlePiece* piece = waitingPiece();
        ASSERT_NE(piece, nullptr);
        engine::Vec2 from = piece->position();
        touch(engine::TouchPhase::Began, from);
        touch(engine::TouchPhase::Moved, (from + to) * 0.5f);
        touch(engine::TouchPhase::Moved, to);
        // Summed drag steps may be off by a rounding error; the test means this very point.
        piece->setPosition(to);
        touch(engine::TouchPhase::Ended, to);
    }

    // Drops every waiting piece on its place, waiting for each to be free to take.
    void solvePuzzle() {
        while (!puzzles->pieces().empty()) {
            PuzzlePiece* piece = waitingPiece();
            ASSERT_NE(piece, nullptr);
            while (piece->numberOfRunningActions() > 0)
                frame();
            dropWaitingPieceAt(piece->targetPosition);
        }
    }

    int soundsStartingWith(const std::string& prefix) const {
        int count = 0;
        for (const PlayedSound& sound : sounds())
            count += sound.file.rfind(prefix, 0) == 0;
        return count;
    }

    std::string sceneName() const { return runningSceneName(scene()); }

    Puzzles* puzzles = nullptr;
};

}  // namespace gametest
