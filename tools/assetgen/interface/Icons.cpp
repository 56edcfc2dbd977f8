#include "interface/Icons.h"

#include <cmath>

#include "common/Paint.h"

namespace assetgen {
namespace {
void white(cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); }
}  // namespace

void iconBack(cairo_t* cr) {
    white(cr);
    cairo_set_line_width(cr, 0.17);
    cairo_move_to(cr, 0.86, 0.5);
    cairo_line_to(cr, 0.24, 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.06, 0.5);
    cairo_line_to(cr, 0.46, 0.16);
    cairo_line_to(cr, 0.46, 0.84);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconChevron(cairo_t* cr, bool right) {
    white(cr);
    cairo_set_line_width(cr, 0.2);
    double a = right ? 0.34 : 0.66, b = right ? 0.7 : 0.3;
    cairo_move_to(cr, a, 0.14);
    cairo_line_to(cr, b, 0.5);
    cairo_line_to(cr, a, 0.86);
    cairo_stroke(cr);
}

void iconHome(cairo_t* cr) {
    white(cr);
    cairo_set_line_width(cr, 0.08);
    cairo_move_to(cr, 0.5, 0.08);
    cairo_line_to(cr, 0.95, 0.5);
    cairo_line_to(cr, 0.05, 0.5);
    cairo_close_path(cr);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    roundedRect(cr, 0.17, 0.45, 0.66, 0.47, 0.06);
    cairo_fill(cr);
    // The door is cut out of the house.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, 0.41, 0.62, 0.18, 0.3, 0.07);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void iconMusic(cairo_t* cr, bool off) {
    white(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.3, 0.78);
    cairo_scale(cr, 0.17, 0.13);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.74, 0.68);
    cairo_scale(cr, 0.17, 0.13);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.08);
    cairo_move_to(cr, 0.43, 0.78);
    cairo_line_to(cr, 0.43, 0.16);
    cairo_move_to(cr, 0.87, 0.68);
    cairo_line_to(cr, 0.87, 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.39, 0.14);
    cairo_line_to(cr, 0.91, 0.03);
    cairo_line_to(cr, 0.91, 0.2);
    cairo_line_to(cr, 0.39, 0.31);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (off) {
        cairo_set_line_width(cr, 0.13);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 0.06, 0.06);
        cairo_line_to(cr, 0.94, 0.94);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.07);
        cairo_set_source_rgb(cr, 0.93, 0.2, 0.25);
        cairo_move_to(cr, 0.06, 0.06);
        cairo_line_to(cr, 0.94, 0.94);
        cairo_stroke(cr);
    }
}

void iconStar(cairo_t* cr) {
    white(cr);
    starPath(cr, 0.5, 0.54, 0.52, 0.23);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconMail(cairo_t* cr) {
    white(cr);
    roundedRect(cr, 0.04, 0.2, 0.92, 0.62, 0.08);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 0.07);
    cairo_move_to(cr, 0.1, 0.28);
    cairo_line_to(cr, 0.5, 0.56);
    cairo_line_to(cr, 0.9, 0.28);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void iconGlobe(cairo_t* cr) {
    white(cr);
    cairo_set_line_width(cr, 0.08);
    circlePath(cr, 0.5, 0.5, 0.44);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_scale(cr, 0.19, 0.44);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.06, 0.5), cairo_line_to(cr, 0.94, 0.5);
    cairo_move_to(cr, 0.15, 0.28), cairo_line_to(cr, 0.85, 0.28);
    cairo_move_to(cr, 0.15, 0.72), cairo_line_to(cr, 0.85, 0.72);
    cairo_stroke(cr);
}

void iconPlay(cairo_t* cr) {
    white(cr);
    cairo_move_to(cr, 0.3, 0.14);
    cairo_line_to(cr, 0.88, 0.5);
    cairo_line_to(cr, 0.3, 0.86);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.14);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconClose(cairo_t* cr) {
    white(cr);
    cairo_set_line_width(cr, 0.2);
    cairo_move_to(cr, 0.18, 0.18), cairo_line_to(cr, 0.82, 0.82);
    cairo_move_to(cr, 0.82, 0.18), cairo_line_to(cr, 0.18, 0.82);
    cairo_stroke(cr);
}

}  // namespace assetgen
