#pragma once
// Sizes and colours of the tracing letters, shared by the pictures and the contact sheet.

#include "common/Paint.h"
#include "letters/Spline.h"
#include "letters/StrokeTable.h"

namespace assetgen {

// Every outline, fill and arrow picture is one 210-point square, so checkpoints in percent
// mean the same on all of them.
constexpr int kLetterPixels = 896;
constexpr double kBodyWidth = 100;    // the letter's white inside, about 23 points
constexpr double kBorderWidth = 13;   // outline ring around the body
constexpr double kFillOverlap = 3;    // the fill reaches under the ring: no white seam when painted

const Rgb kLetterBorder = rgb(96, 86, 168);
const Rgb kLetterGuide = rgb(204, 206, 236);
const Rgb kArrowColour = rgb(255, 146, 0);

// A stroke's centre line in picture pixels (y down), through all its checkpoints.
std::vector<Point> strokeLine(const std::vector<Checkpoint>& stroke, bool closed);
Point checkpointPixel(Checkpoint p);

}  // namespace assetgen
