#pragma once
// Small drawing vocabulary of the game's flat style: colours, rounded shapes, gradients,
// soft shadows and sticker borders, all deterministic.

#include <cairo.h>

#include <vector>

#include "common/Canvas.h"

namespace assetgen {

struct Rgb {
    double r = 1, g = 1, b = 1;
};
constexpr Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void circlePath(cairo_t* cr, double cx, double cy, double radius);
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
void radialGradient(cairo_t* cr, double cx, double cy, double radius, Rgb inner, Rgb outer);

// Alpha maps (one float 0..1 per pixel) for shadows and borders.
struct AlphaMap {
    int width = 0, height = 0;
    std::vector<float> value;
    float at(int x, int y) const { return value[static_cast<size_t>(y) * width + x]; }
};
AlphaMap alphaOf(const Canvas& canvas);
void blur(AlphaMap& map, int radius);         // three box passes, close to a gaussian
void dilate(AlphaMap& map, double radius);    // grows the shape by radius pixels
// Paints colour through the map onto the canvas, shifted by (dx, dy) pixels.
void paintMap(Canvas& target, const AlphaMap& map, Rgb colour, double opacity, double dx = 0,
              double dy = 0);
// Draws layer onto target at (dx, dy).
void paintCanvas(Canvas& target, const Canvas& layer, double dx = 0, double dy = 0, double opacity = 1);

struct Shadow {
    double dx = 0, dy = 6;  // offset in pixels, y down
    int blur = 8;
    double opacity = 0.28;
    Rgb colour = rgb(40, 40, 70);
};
// The layer over a soft shadow of itself.
void paintWithShadow(Canvas& target, const Canvas& layer, const Shadow& shadow);
// The layer over a white border of the given width (and a soft shadow under both).
void paintSticker(Canvas& target, const Canvas& layer, double border, const Shadow& shadow,
                  Rgb borderColour = rgb(255, 255, 255));

}  // namespace assetgen
