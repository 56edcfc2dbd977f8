#include "game/activities/jumping/Jumping.h"

// Letters, notes and song labels cycle through these.
const std::array<engine::Color, Jumping::kPaletteSize> Jumping::kPalette = {{
    {153, 102, 255},
    {0, 153, 255},
    {51, 204, 51},
    {255, 204, 0},
    {255, 102, 0},
    {242, 77, 140},
    {204, 0, 153},
    {237, 28, 36},
}};

// Fitted by ear to "res/alphabet.mp3": each label lands as its letter is sung.
const std::array<float, Jumping::kAlphabetLetters> Jumping::kSongAdjust = {{
    -0.32f, -0.32f, -0.32f, -0.32f, -0.24f, -0.26f, -0.32f, -0.39f, -0.45f,
    -0.52f, -0.62f, -0.8f,  -0.9f,  -1.02f, -1.08f, -1.15f, -1.05f, -0.95f,
    -0.85f, -0.95f, -0.9f,  -0.8f,  -0.5f,  -0.3f,  -0.09f, 0.0f,
}};

float Jumping::songLabelDelay(int index) {
    return 1.5f + 0.37f * float(index) + kSongAdjust[size_t(index)];
}
