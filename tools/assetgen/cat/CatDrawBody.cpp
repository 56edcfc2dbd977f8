// The cat's body, arms (hanging, or bent with the paw on the hip), legs and striped tail.
// Limbs are drawn outline-first and then filled, so that the pieces of one limb merge into
// one shape with a single outline.

#include <cmath>

#include "CatParts.h"

namespace assetgen::cat {

using namespace paint;

namespace {

void bodyPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 88, 14);
    cairo_curve_to(cr, 124, 14, 140, 40, 150, 80);
    cairo_curve_to(cr, 162, 120, 172, 150, 166, 172);
    cairo_curve_to(cr, 158, 194, 120, 192, 88, 192);
    cairo_curve_to(cr, 56, 192, 18, 194, 10, 172);
    cairo_curve_to(cr, 4, 150, 14, 120, 26, 80);
    cairo_curve_to(cr, 36, 40, 52, 14, 88, 14);
    cairo_close_path(cr);
}

void drawBody(cairo_t* cr) {
    bodyPath(cr);
    shadedFill(cr, kFur, kFurLight, kFurShade, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Cream tummy, a little to the right like the face.
    ellipsePath(cr, 96, 130, 46, 56);
    setColour(cr, kCream);
    cairo_fill(cr);
    // Side stripes.
    setColour(cr, kStripe);
    const double stripes[4][3] = {{8, 96, 1}, {4, 126, 1}, {168, 96, -1}, {172, 126, -1}};
    for (const auto& s : stripes) {
        cairo_move_to(cr, s[0], s[1] - 7);
        cairo_line_to(cr, s[0] + s[2] * 30, s[1]);
        cairo_line_to(cr, s[0], s[1] + 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    bodyPath(cr);
    outline(cr);
}

// Strokes the current path wide in the outline colour, then fills it with shaded fur.
void limbFill(cairo_t* cr, Colour base = kFur) {
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 2 * kLine);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    shadedFill(cr, base, kFurLight, kFurShade, 8);
    cairo_new_path(cr);
}

void toeLines(cairo_t* cr, Point paw, double spread, double angle) {
    for (int side : {-1, 1}) {
        const double ox = std::cos(angle) * spread * side, oy = std::sin(angle) * spread * side;
        cairo_move_to(cr, paw.x + ox * 0.9, paw.y + oy * 0.9);
        cairo_line_to(cr, paw.x + ox * 0.8 + std::sin(angle) * 9,
                      paw.y + oy * 0.8 - std::cos(angle) * 9);
    }
    outline(cr, 3);
}

void drawArm(cairo_t* cr) {
    capsulePath(cr, {28, 18}, {28, 84}, 19);
    ellipsePath(cr, 28, 90, 23, 22);
    limbFill(cr);
    toeLines(cr, {28, 106}, 8, 0);
}

void drawArmBent(cairo_t* cr) {
    capsulePath(cr, {24, 18}, {76, 58}, 19);
    capsulePath(cr, {76, 58}, {46, 98}, 18);
    ellipsePath(cr, 42, 102, 22, 20);
    limbFill(cr);
    toeLines(cr, {30, 110}, 7, 0.6);
}

void drawLeg(cairo_t* cr) {
    capsulePath(cr, {32, 14}, {32, 62}, 23);
    ellipsePath(cr, 40, 76, 29, 17);
    limbFill(cr);
    // Toes on the front of the foot.
    cairo_move_to(cr, 58, 70);
    cairo_line_to(cr, 56, 82);
    cairo_move_to(cr, 48, 70);
    cairo_line_to(cr, 47, 84);
    outline(cr, 3);
}

void tailPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 116, 192);
    cairo_curve_to(cr, 60, 200, 14, 160, 28, 108);
    cairo_curve_to(cr, 38, 70, 74, 60, 72, 28);
}

void drawTail(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    tailPath(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 26 + 2 * kLine);
    cairo_stroke(cr);
    tailPath(cr);
    setColour(cr, kFur);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // Bands across the tail, and a lighter stripe along it for roundness.
    const double dashes[] = {9, 21};
    tailPath(cr);
    cairo_set_dash(cr, dashes, 2, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(cr, kStripe);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_save(cr);
    cairo_translate(cr, -4, -3);
    tailPath(cr);
    cairo_restore(cr);
    setColour(cr, kFurLight, 0.45);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace

std::vector<CatPart> bodyParts() {
    return {
        {"body", 176, 198, {88, 168},
         {{"head", {96, 26}},
          {"arm_left", {32, 60}},
          {"arm_right", {146, 60}},
          {"leg_left", {54, 176}},
          {"leg_right", {124, 176}},
          {"tail", {30, 156}}},
         drawBody},
        {"arm", 56, 118, {28, 18}, {{"paw", {28, 92}}}, drawArm},
        {"arm_bent", 104, 126, {24, 18}, {}, drawArmBent},
        {"leg", 72, 98, {32, 14}, {}, drawLeg},
        {"tail", 138, 208, {116, 192}, {}, drawTail},
    };
}

}  // namespace assetgen::cat
