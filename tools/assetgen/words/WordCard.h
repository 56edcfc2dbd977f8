#pragma once
// The picture card of a word: its layout, shared with the puzzle pictures (same size).

#include <filesystem>

#include "common/Canvas.h"
#include "common/Paint.h"

namespace assetgen {

// 195 x 150 points: fits the puzzle frame beside the waiting piece on a 4:3 screen.
constexpr int kCardWidth = 832;
constexpr int kCardHeight = 640;
constexpr double kCardRadius = 44;

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};
struct CardLayout {
    Box picture;     // where the art goes
    Box band;        // the word band, in card pixels
    bool rightBand;  // word 74: the band runs along the right edge
};
CardLayout cardLayout(int number);

Rgb wordColour(int number);
// Draws the word's art (emoji or drawing) into the square; false when it fell back to a letter.
bool drawWordArt(cairo_t* cr, const std::filesystem::path& emojiDir, int number, double x, double y, double size);

void drawCard(Canvas& canvas, const std::filesystem::path& emojiDir, int number);
void drawSmallBand(Canvas& canvas, int number);

}  // namespace assetgen
