/*
 * Draws round buttons and tiles on a separate layer, then lays that layer on the canvas with a
 * shadow, so the shadow belongs to the finished shape and not to its single parts. withShadow
 * holds the layer for the length of one call and hands its context to the drawing code. drawLabel
 * takes no layer and paints straight onto the context it is given.
 */
#include "interface/Style.h"

#include <algorithm>
#include <cmath>

#include "common/Text.h"

namespace assetgen {

// The paint function must draw on the context it receives. Drawing on the canvas itself would land
// beneath the layer and cast no shadow.
void withShadow(Canvas& canvas, const Shadow& shadow, const std::function<void(cairo_t*)>& paint) {
    Canvas layer(canvas.width(), canvas.height());
    paint(layer.cr());
    paintWithShadow(canvas, layer, shadow);
}

void drawRoundButton(Canvas& canvas, Rgb base, const Icon& icon, double iconScale) {
    double size = std::min(canvas.width(), canvas.height());
    // The button sits slightly high to leave room for the shadow: at 100 pixels the margin is 7,
    // with 4.55 left above and 9.45 below.
    double margin = size * 0.07, r = size / 2 - margin, cx = canvas.width() / 2.0, cy = canvas.height() / 2.0 - margin * 0.35;
    withShadow(canvas, Shadow{0, margin * 0.6, int(margin * 0.9), 0.32, rgb(40, 30, 80)}, [&](cairo_t* cr) {
        circlePath(cr, cx, cy, r);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        double face = r * 0.86;
        circlePath(cr, cx, cy, face);
        verticalGradient(cr, cy - face, cy + face, lighter(base, 0.25), darker(base, 0.12));
        cairo_fill(cr);
        // Gloss on the upper half.
        cairo_save(cr);
        cairo_translate(cr, cx, cy - face * 0.42);
        cairo_scale(cr, face * 0.72, face * 0.42);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_fill(cr);
        // The icon, with a soft darker edge so it reads on any colour.
        double side = face * 2 * iconScale;
        cairo_save(cr);
        cairo_translate(cr, cx - side / 2, cy - side / 2 + face * 0.02);
        cairo_scale(cr, side, side);
        // Captures the icon once so it can be used twice, first as a mask for the dark edge and
        // then as itself.
        cairo_push_group(cr);
        icon(cr);
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_set_source_rgba(cr, darker(base, 0.45).r, darker(base, 0.45).g, darker(base, 0.45).b, 0.35);
        cairo_translate(cr, 0, 0.035);
        cairo_mask(cr, shape);
        // The shift, 3.5% of the icon's box, must be undone before the icon becomes the source,
        // since cairo fixes a source's position when it is set.
        cairo_translate(cr, 0, -0.035);
        cairo_set_source(cr, shape);
        cairo_paint(cr);
        cairo_pattern_destroy(shape);
        cairo_restore(cr);
    });
}

void drawTile(Canvas& canvas, Rgb top, Rgb bottom, double radius,
              const std::function<void(cairo_t*, double, double, double, double)>& contents) {
    double margin = std::min(canvas.width(), canvas.height()) * 0.045;
    double x = margin, y = margin * 0.6, w = canvas.width() - 2 * margin, h = canvas.height() - 2.2 * margin;
    // At least 6 pixels, so that small tiles keep a visible rim.
    double rim = std::max(6.0, margin * 0.55);
    withShadow(canvas, Shadow{0, margin * 0.55, int(margin * 0.8), 0.3, rgb(40, 30, 80)}, [&](cairo_t* cr) {
        roundedRect(cr, x, y, w, h, radius);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        double fx = x + rim, fy = y + rim, fw = w - 2 * rim, fh = h - 2 * rim;
        roundedRect(cr, fx, fy, fw, fh, radius - rim);
        cairo_save(cr);
        // Keeps the path for the gradient fill while the clip stops contents from spilling over
        // the rim.
        cairo_clip_preserve(cr);
        verticalGradient(cr, fy, fy + fh, top, bottom);
        cairo_fill(cr);
        contents(cr, fx, fy, fw, fh);
        cairo_restore(cr);
    });
}

void drawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
               double outlineWidth) {
    setFont(cr, size);
    centredTextPath(cr, text, cx, cy);
    setColour(cr, outline);
    // Half of this width shows; the fill covers the inner half.
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

}  // namespace assetgen
