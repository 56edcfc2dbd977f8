#include <algorithm>
#include <cmath>

#include "CatParts.h"

namespace assetgen::cat::paint {

void setColour(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void shadedFill(cairo_t* cr, Colour base, Colour light, Colour shade, double shadeDepth) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    const double w = x1 - x0, h = y1 - y0;
    cairo_path_t* path = cairo_copy_path(cr);

    cairo_pattern_t* gradient = cairo_pattern_create_radial(
        x0 + w * 0.38, y0 + h * 0.3, 0, x0 + w * 0.45, y0 + h * 0.45, std::max(w, h) * 0.7);
    cairo_pattern_add_color_stop_rgb(gradient, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(gradient, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1.0, base.r * 0.97, base.g * 0.95, base.b * 0.93);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);

    // The rim shade: inside the shape but outside the shape moved up and to the left. Made in
    // a group so that shapes built of overlapping pieces are shaded as one.
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_clip(cr);
    setColour(cr, shade);
    cairo_paint(cr);
    cairo_translate(cr, -shadeDepth * 0.6, -shadeDepth);
    cairo_append_path(cr, path);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55);
    cairo_restore(cr);

    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void outline(cairo_t* cr, double width) {
    setColour(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void capsulePath(cairo_t* cr, Point a, Point b, double radius) {
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x, b.y, radius, angle - M_PI / 2, angle + M_PI / 2);
    cairo_arc(cr, a.x, a.y, radius, angle + M_PI / 2, angle + 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

}  // namespace assetgen::cat::paint
