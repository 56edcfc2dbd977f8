// The cat's head and face: a big round head turned a little to the right, pointed ears,
// large shiny eyes (open, blinking, happy), a pink nose and a mouth that opens to meow.

#include <cmath>

#include "CatParts.h"

namespace assetgen::cat {

using namespace paint;

namespace {

constexpr double kHeadCx = 140, kHeadCy = 112;
constexpr double kFaceX = 150;  // the face sits right of the head's middle: a three-quarter view

void headPath(cairo_t* cr) {
    const double cx = kHeadCx, cy = kHeadCy;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 98);
    cairo_curve_to(cr, cx + 84, cy - 98, cx + 124, cy - 52, cx + 122, cy + 22);
    // A little tuft of cheek fur on each side.
    cairo_curve_to(cr, cx + 126, cy + 40, cx + 118, cy + 52, cx + 106, cy + 58);
    cairo_curve_to(cr, cx + 110, cy + 66, cx + 104, cy + 74, cx + 96, cy + 76);
    cairo_curve_to(cr, cx + 72, cy + 94, cx + 40, cy + 94, cx, cy + 92);
    cairo_curve_to(cr, cx - 40, cy + 94, cx - 72, cy + 94, cx - 96, cy + 76);
    cairo_curve_to(cr, cx - 104, cy + 74, cx - 110, cy + 66, cx - 106, cy + 58);
    cairo_curve_to(cr, cx - 118, cy + 52, cx - 126, cy + 40, cx - 122, cy + 22);
    cairo_curve_to(cr, cx - 124, cy - 52, cx - 84, cy - 98, cx, cy - 98);
    cairo_close_path(cr);
}

void drawHead(cairo_t* cr) {
    const double cy = kHeadCy, fx = kFaceX;
    headPath(cr);
    shadedFill(cr, kFur, kFurLight, kFurShade, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Tabby marks on the forehead.
    setColour(cr, kStripe);
    const double marks[3][4] = {{-30, 18, -22, 54}, {4, 14, 4, 52}, {36, 18, 28, 54}};
    for (const auto& m : marks) {
        const double x0 = kHeadCx + m[0], y0 = m[1], x1 = kHeadCx + m[2], y1 = m[3];
        cairo_move_to(cr, x0 - 8, y0);
        cairo_line_to(cr, x0 + 8, y0);
        cairo_line_to(cr, x1, y1);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Muzzle.
    ellipsePath(cr, fx - 20, cy + 56, 30, 24);
    ellipsePath(cr, fx + 22, cy + 56, 30, 24);
    setColour(cr, kCream);
    cairo_fill(cr);
    // Rosy cheeks.
    ellipsePath(cr, fx - 86, cy + 44, 20, 12);
    ellipsePath(cr, fx + 86, cy + 44, 18, 12);
    setColour(cr, kPink, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    headPath(cr);
    outline(cr);

    // Nose: a soft pink triangle with a shine.
    cairo_move_to(cr, fx - 13, cy + 36);
    cairo_curve_to(cr, fx - 6, cy + 32, fx + 6, cy + 32, fx + 13, cy + 36);
    cairo_curve_to(cr, fx + 10, cy + 42, fx + 4, cy + 46, fx, cy + 46);
    cairo_curve_to(cr, fx - 4, cy + 46, fx - 10, cy + 42, fx - 13, cy + 36);
    cairo_close_path(cr);
    setColour(cr, kPinkDeep);
    cairo_fill_preserve(cr);
    outline(cr, 3.5);
    ellipsePath(cr, fx - 4, cy + 37, 4, 2.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);

    // Whiskers, reaching out past the cheeks.
    const double whiskers[6][6] = {
        {fx - 44, cy + 48, fx - 90, cy + 38, 8, cy + 38},   {fx - 44, cy + 56, fx - 96, cy + 54, 6, cy + 58},
        {fx - 42, cy + 64, fx - 88, cy + 70, 12, cy + 80},  {fx + 44, cy + 48, fx + 80, cy + 38, 272, cy + 36},
        {fx + 44, cy + 56, fx + 84, cy + 54, 275, cy + 58}, {fx + 42, cy + 64, fx + 80, cy + 70, 268, cy + 80}};
    for (const auto& w : whiskers) {
        cairo_move_to(cr, w[0], w[1]);
        cairo_curve_to(cr, w[2], w[3], w[2], w[3], w[4], w[5]);
        outline(cr, 3);
    }
}

void drawEar(cairo_t* cr) {
    auto earPath = [cr](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, 8 + inset * 1.4, 92);
        cairo_curve_to(cr, 10 + inset, 60, 22 + inset * 0.6, 24 + inset, 38, 10 + inset * 1.6);
        cairo_curve_to(cr, 44, 4 + inset * 1.6, 50, 6 + inset * 1.6, 54, 12 + inset * 1.6);
        cairo_curve_to(cr, 70 - inset * 0.6, 30 + inset, 82 - inset, 60, 84 - inset * 1.4, 92);
        cairo_close_path(cr);
    };
    earPath(0);
    shadedFill(cr, kFur, kFurLight, kFurShade, 8);
    outline(cr);
    earPath(14);
    setColour(cr, kPink);
    cairo_fill(cr);
}

void drawEyeOpen(cairo_t* cr) {
    ellipsePath(cr, 24, 30, 19, 25);
    cairo_pattern_t* iris = cairo_pattern_create_linear(0, 6, 0, 56);
    cairo_pattern_add_color_stop_rgb(iris, 0.0, kEye.r, kEye.g, kEye.b);
    cairo_pattern_add_color_stop_rgb(iris, 0.65, kEye.r * 1.2, kEye.g * 1.15, kEye.b * 1.1);
    cairo_pattern_add_color_stop_rgb(iris, 1.0, 0.45, 0.3, 0.24);
    cairo_set_source(cr, iris);
    cairo_fill(cr);
    cairo_pattern_destroy(iris);
    ellipsePath(cr, 31, 19, 7.5, 7.5);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    ellipsePath(cr, 16, 40, 3.5, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void drawEyeBlink(cairo_t* cr) {
    cairo_move_to(cr, 6, 9);
    cairo_curve_to(cr, 14, 21, 34, 21, 42, 9);
    outline(cr, 5.5);
}

void drawEyeHappy(cairo_t* cr) {
    cairo_move_to(cr, 6, 24);
    cairo_curve_to(cr, 12, 8, 38, 8, 44, 24);
    outline(cr, 6);
}

void drawMouthClosed(cairo_t* cr) {
    cairo_move_to(cr, 32, 2);
    cairo_line_to(cr, 32, 10);
    cairo_curve_to(cr, 30, 20, 18, 22, 13, 13);
    cairo_move_to(cr, 32, 10);
    cairo_curve_to(cr, 34, 20, 46, 22, 51, 13);
    outline(cr, 4.5);
}

void drawMouthOpen(cairo_t* cr) {
    auto mouthPath = [cr] {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 12);
        cairo_curve_to(cr, 22, 16, 42, 16, 52, 12);
        cairo_curve_to(cr, 54, 34, 44, 52, 32, 52);
        cairo_curve_to(cr, 20, 52, 10, 34, 12, 12);
        cairo_close_path(cr);
    };
    mouthPath();
    cairo_set_source_rgb(cr, 0.49, 0.14, 0.19);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    ellipsePath(cr, 32, 48, 15, 10);
    setColour(cr, kPinkDeep);
    cairo_fill(cr);
    cairo_restore(cr);
    mouthPath();
    outline(cr, 4.5);
    cairo_move_to(cr, 32, 2);
    cairo_line_to(cr, 32, 14);
    outline(cr, 4.5);
}

}  // namespace

std::vector<CatPart> headParts() {
    return {
        {"head", 280, 232, {146, 200},
         {{"eye_left", {kFaceX - 50, kHeadCy + 4}},
          {"eye_right", {kFaceX + 50, kHeadCy + 4}},
          {"mouth", {kFaceX, kHeadCy + 44}},
          {"ear_left", {70, 52}},
          {"ear_right", {212, 50}},
          {"hat", {178, 30}},
          {"cap", {144, 28}}},
         drawHead},
        {"ear", 92, 98, {46, 92}, {}, drawEar},
        {"eye_open", 48, 60, {24, 30}, {}, drawEyeOpen},
        {"eye_blink", 48, 28, {24, 13}, {}, drawEyeBlink},
        {"eye_happy", 50, 32, {25, 18}, {}, drawEyeHappy},
        {"mouth_closed", 64, 36, {32, 4}, {}, drawMouthClosed},
        {"mouth_open", 64, 60, {32, 4}, {}, drawMouthOpen},
    };
}

}  // namespace assetgen::cat
