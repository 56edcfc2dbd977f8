#pragma once
// The tracing checkpoints of every letter, as the game stores them, and their strokes.
// The pictures are drawn from this table so that every checkpoint lies on its stroke.

#include <vector>

namespace assetgen {

struct Checkpoint {
    float x = 0, y = 0;  // percent of the picture, from its bottom-left corner, y up
};

constexpr int kLetterCount = 26;

// Stored list of letter index 1..26 (capital or small form), stroke starts still marked.
const std::vector<Checkpoint>& storedCheckpoints(int letterIndex, bool capital);

// The strokes in tracing order, each with its true checkpoint positions.
std::vector<std::vector<Checkpoint>> letterStrokes(int letterIndex, bool capital);

// O, o and the ring of Q (stroke 1) close on themselves.
bool isClosedStroke(int letterIndex, bool capital, int strokeNumber);

char letterChar(int letterIndex, bool capital);

}  // namespace assetgen
