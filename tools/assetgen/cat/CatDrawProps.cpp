// What the cat wears and holds: a striped party hat, a graduation cap with a golden tassel,
// and a rolled diploma tied with a red ribbon.

#include <cmath>

#include "CatParts.h"

namespace assetgen::cat {

using namespace paint;

namespace {

constexpr Colour kHatPink{1.0, 0.42, 0.62};
constexpr Colour kHatYellow{1.0, 0.85, 0.25};
constexpr Colour kHatBlue{0.3, 0.72, 1.0};
constexpr Colour kNavy{0.16, 0.2, 0.38};
constexpr Colour kNavyLight{0.3, 0.36, 0.58};
constexpr Colour kGold{1.0, 0.78, 0.15};
constexpr Colour kPaper{1.0, 0.97, 0.88};
constexpr Colour kPaperShade{0.93, 0.86, 0.7};
constexpr Colour kRibbon{0.9, 0.15, 0.22};

void conePath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 136);
    cairo_curve_to(cr, 30, 144, 80, 144, 100, 136);
    cairo_line_to(cr, 57, 26);
    cairo_line_to(cr, 53, 26);
    cairo_close_path(cr);
}

void drawPartyHat(cairo_t* cr) {
    conePath(cr);
    shadedFill(cr, kHatPink, {1.0, 0.7, 0.8}, {0.85, 0.25, 0.45}, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Yellow bands around the cone and blue dots between them.
    setColour(cr, kHatYellow);
    for (double y : {58.0, 96.0}) {
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, 40, y + 10, 70, y + 10, 110, y);
        cairo_line_to(cr, 110, y + 14);
        cairo_curve_to(cr, 70, y + 24, 40, y + 24, 0, y + 14);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    setColour(cr, kHatBlue);
    const double dots[5][2] = {{50, 48}, {42, 86}, {66, 84}, {34, 124}, {74, 124}};
    for (const auto& d : dots) {
        ellipsePath(cr, d[0], d[1], 5, 5);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    conePath(cr);
    outline(cr);
    // Pom-pom.
    ellipsePath(cr, 55, 20, 15, 15);
    shadedFill(cr, kHatYellow, {1, 0.96, 0.7}, {0.9, 0.65, 0.1}, 6);
    outline(cr);
}

void drawCap(cairo_t* cr) {
    // The skull cap under the board.
    cairo_new_path(cr);
    cairo_move_to(cr, 54, 56);
    cairo_line_to(cr, 136, 56);
    cairo_curve_to(cr, 138, 80, 136, 98, 132, 110);
    cairo_curve_to(cr, 110, 116, 80, 116, 58, 110);
    cairo_curve_to(cr, 54, 98, 52, 80, 54, 56);
    cairo_close_path(cr);
    shadedFill(cr, kNavy, kNavyLight, {0.08, 0.1, 0.22}, 8);
    outline(cr);
    // The square board, seen from a little above.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 50);
    cairo_line_to(cr, 95, 22);
    cairo_line_to(cr, 182, 50);
    cairo_line_to(cr, 95, 80);
    cairo_close_path(cr);
    shadedFill(cr, kNavyLight, {0.45, 0.52, 0.75}, kNavy, 6);
    outline(cr);
    // Tassel: a cord from the button over the edge, and its golden brush.
    cairo_move_to(cr, 95, 50);
    cairo_curve_to(cr, 130, 52, 160, 56, 168, 62);
    cairo_line_to(cr, 170, 90);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 164, 88);
    cairo_line_to(cr, 176, 88);
    cairo_line_to(cr, 180, 112);
    cairo_line_to(cr, 160, 112);
    cairo_close_path(cr);
    setColour(cr, kGold);
    cairo_fill_preserve(cr);
    outline(cr, 4);
    ellipsePath(cr, 95, 50, 7, 5);
    setColour(cr, kGold);
    cairo_fill_preserve(cr);
    outline(cr, 3);
}

void drawDiploma(cairo_t* cr) {
    auto scroll = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 18, 12);
        cairo_line_to(cr, 112, 12);
        cairo_curve_to(cr, 124, 12, 124, 42, 112, 42);
        cairo_line_to(cr, 18, 42);
        cairo_curve_to(cr, 6, 42, 6, 12, 18, 12);
        cairo_close_path(cr);
    };
    scroll();
    shadedFill(cr, kPaper, {1, 1, 1}, kPaperShade, 6);
    outline(cr);
    // The rolled end.
    ellipsePath(cr, 112, 27, 8, 15);
    setColour(cr, kPaperShade);
    cairo_fill_preserve(cr);
    outline(cr, 3.5);
    ellipsePath(cr, 112, 27, 3, 6);
    setColour(cr, kOutline, 0.6);
    cairo_fill(cr);
    // Ribbon round the middle with a bow.
    cairo_rectangle(cr, 58, 10, 12, 34);
    setColour(cr, kRibbon);
    cairo_fill_preserve(cr);
    outline(cr, 3.5);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 64, 27);
        cairo_line_to(cr, 64 + side * 16, 40);
        cairo_line_to(cr, 64 + side * 10, 48);
        cairo_close_path(cr);
        setColour(cr, kRibbon);
        cairo_fill_preserve(cr);
        outline(cr, 3);
    }
}

}  // namespace

std::vector<CatPart> propParts() {
    return {
        {"hat_party", 110, 150, {55, 138}, {}, drawPartyHat},
        {"cap", 190, 120, {95, 108}, {}, drawCap},
        {"diploma", 130, 54, {64, 27}, {}, drawDiploma},
    };
}

}  // namespace assetgen::cat
