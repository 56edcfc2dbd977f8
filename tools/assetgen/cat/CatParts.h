#pragma once
// The cat's cut-out parts, drawn with cairo in a flat bright style with outlines and soft
// shading. One skeleton unit is one pixel of the atlas page (the cat is shown at 0.15 to 0.3
// of that, so the page holds more detail than any screen shows).

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen::cat {

struct Point {
    double x = 0, y = 0;
};

struct CatPart {
    std::string name;
    int width = 0, height = 0;
    Point pivot;  // in picture pixels (y down): where the part's bone sits
    std::map<std::string, Point> anchors;  // where child bones sit, in picture pixels
    std::function<void(cairo_t*)> draw;
};

std::vector<CatPart> catParts();

// The parts, one function per drawing file.
std::vector<CatPart> headParts();   // head, ear, eyes, mouths
std::vector<CatPart> bodyParts();   // body, arms, leg, tail
std::vector<CatPart> propParts();   // party hat, graduation cap, diploma

// Helpers shared by the drawings.
namespace paint {

struct Colour {
    double r, g, b;
};

constexpr Colour kOutline{0x5a / 255.0, 0x34 / 255.0, 0x20 / 255.0};
constexpr Colour kFur{1.0, 0xa6 / 255.0, 0x3e / 255.0};
constexpr Colour kFurLight{1.0, 0xcf / 255.0, 0x86 / 255.0};
constexpr Colour kFurShade{0xe0 / 255.0, 0x7a / 255.0, 0x22 / 255.0};
constexpr Colour kStripe{0xe3 / 255.0, 0x74 / 255.0, 0x1c / 255.0};
constexpr Colour kCream{1.0, 0xf6 / 255.0, 0xe4 / 255.0};
constexpr Colour kCreamShade{0xf5 / 255.0, 0xdc / 255.0, 0xbb / 255.0};
constexpr Colour kPink{1.0, 0x9e / 255.0, 0xb6 / 255.0};
constexpr Colour kPinkDeep{0xf0 / 255.0, 0x6f / 255.0, 0x90 / 255.0};
constexpr Colour kEye{0x2b / 255.0, 0x1d / 255.0, 0x19 / 255.0};
constexpr double kLine = 5.0;

void setColour(cairo_t* cr, Colour c, double alpha = 1.0);
// Fills the current path with a soft light-to-base gradient (light towards the top left),
// darkens the lower right rim, and strokes the outline. The path is kept for the caller.
void shadedFill(cairo_t* cr, Colour base, Colour light, Colour shade, double shadeDepth = 10);
void outline(cairo_t* cr, double width = kLine);
// A rounded capsule between two points (limbs, the tail's segments).
void capsulePath(cairo_t* cr, Point a, Point b, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

}  // namespace paint

}  // namespace assetgen::cat
