/*
 * Supplies colour mixing, cairo paths and gradients, and the soft shadows and sticker borders put
 * behind pictures. The path functions only add a closed outline, and the gradients only set the
 * source; the caller fills or strokes. For effects, alphaOf copies a canvas's alpha into a float
 * map, blur and dilate change that map in place, and paintMap lays it down in one colour.
 * paintWithShadow and paintSticker chain these steps from the back layer to the front.
 */
#include "common/Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Linear and unclamped: t = 0 gives a, t = 1 gives b, and 0.25 between 0.2 and 0.6 gives 0.3.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, rgb(255, 255, 255), t); }
Rgb darker(Rgb c, double t) { return mix(c, rgb(0, 0, 0), t); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius over half a side would make the corners overlap. With w = 10 and h = 40, a radius
    // of 8 becomes 5 and the short ends turn into half circles.
    radius = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
    // straight sides need no calls, since each arc is joined to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip at the top, as y grows downwards. Five points
        // make ten corners, 36 degrees apart, outer and inner by turns.
        double angle = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    // Two lobes and a point, size = total width.
    double s = size / 2;
    cairo_new_sub_path(cr);
    // Runs from the bottom tip up the left side to the notch, then down the right with the same
    // numbers mirrored. The notch lies s * 0.5 above the centre.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.6, cx - s * 1.05, cy + s * 0.15, cx - s * 1.0, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.25, cy - s * 1.0, cx + s * 0.95, cy - s * 0.85, cx + s * 1.0, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.15, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this one can be dropped at once.
    cairo_pattern_destroy(pattern);
}

void radialGradient(cairo_t* cr, double cx, double cy, double radius, Rgb inner, Rgb outer) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(pattern, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

AlphaMap alphaOf(const Canvas& canvas) {
    canvas.flush();
    AlphaMap map{canvas.width(), canvas.height(), {}};
    map.value.resize(static_cast<size_t>(map.width) * map.height);
    for (int y = 0; y < map.height; ++y) {
        const uint32_t* row = canvas.row(y);
        // Alpha is the top byte of a pixel, whatever the machine's byte order.
        for (int x = 0; x < map.width; ++x) map.value[static_cast<size_t>(y) * map.width + x] = (row[x] >> 24) / 255.0f;
    }
    return map;
}

namespace {

// One box pass along rows (stride 1) or columns (stride width).
void boxPass(std::vector<float>& v, int count, int lines, size_t step, size_t lineStep, int radius) {
    // Each line is copied first, because the results overwrite values that the moving window still
    // has to read.
    std::vector<float> line(static_cast<size_t>(count));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        size_t base = static_cast<size_t>(l) * lineStep;
        for (int i = 0; i < count; ++i) line[static_cast<size_t>(i)] = v[base + static_cast<size_t>(i) * step];
        double sum = 0;
        // Positions outside the line repeat its end value, so edges do not fade: with radius 2 the
        // first window reads 0, 0, 0, 1, 2.
        for (int i = -radius; i <= radius; ++i) sum += line[static_cast<size_t>(std::clamp(i, 0, count - 1))];
        for (int i = 0; i < count; ++i) {
            v[base + static_cast<size_t>(i) * step] = static_cast<float>(sum) * scale;
            // Moving the window on by one drops its oldest value and adds the next, so the cost
            // per pixel does not grow with the radius. From 0, 0, 0, 1, 2 it goes to 0, 0, 1, 2,
            // 3.
            int out = std::clamp(i - radius, 0, count - 1), in = std::clamp(i + radius + 1, 0, count - 1);
            sum += line[static_cast<size_t>(in)] - line[static_cast<size_t>(out)];
        }
    }
}

}  // namespace

void blur(AlphaMap& map, int radius) {
    if (radius <= 0) return;
    // Three box passes come close to a Gaussian. Each has half the radius, so a radius of 10
    // spreads by up to 3 * 5 = 15 pixels.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(map.value, map.width, map.height, 1, static_cast<size_t>(map.width), r);
        boxPass(map.value, map.height, map.width, static_cast<size_t>(map.width), 1, r);
    }
}

void dilate(AlphaMap& map, double radius) {
    // Distance-weighted max over a disc: the grown edge keeps a one-pixel soft rim.
    int r = static_cast<int>(std::ceil(radius)) + 1;
    std::vector<std::pair<int, int>> offsets;
    std::vector<float> weights;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            double d = std::sqrt(double(dx * dx + dy * dy));
            // For radius 3 the weight is 1 up to a distance of 2.5, 0.5 at 3 and 0 from 3.5 on.
            double w = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            if (w > 0) {
                offsets.emplace_back(dx, dy);
                weights.push_back(static_cast<float>(w));
            }
        }
    // Written to a second buffer, since growing in place would let pixels already grown spread
    // again.
    std::vector<float> out(map.value.size(), 0.0f);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            float best = 0;
            // Stops at full alpha, which no other neighbour can exceed.
            for (size_t k = 0; k < offsets.size() && best < 1.0f; ++k) {
                int sx = x + offsets[k].first, sy = y + offsets[k].second;
                if (sx < 0 || sy < 0 || sx >= map.width || sy >= map.height) continue;
                float a = map.value[static_cast<size_t>(sy) * map.width + sx];
                if (a <= 0) continue;
                // The smaller of the two counts, so a faint pixel stays faint as it spreads: alpha
                // 0.4 under weight 0.5 gives 0.4.
                best = std::max(best, std::min(a, weights[k]));
            }
            out[static_cast<size_t>(y) * map.width + x] = best;
        }
    map.value.swap(out);
}

void paintMap(Canvas& target, const AlphaMap& map, Rgb colour, double opacity, double dx, double dy) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, map.width, map.height);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    // cairo may pad the rows of an A8 surface, so its own stride is used instead of the width.
    int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            data[static_cast<size_t>(y) * stride + x] =
                static_cast<unsigned char>(std::lround(std::clamp(map.at(x, y), 0.0f, 1.0f) * 255));
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = target.cr();
    // Save and restore keep the caller's source colour from being replaced.
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, opacity);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void paintCanvas(Canvas& target, const Canvas& layer, double dx, double dy, double opacity) {
    layer.flush();
    cairo_t* cr = target.cr();
    cairo_save(cr);
    cairo_set_source_surface(cr, layer.surface(), dx, dy);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

void paintWithShadow(Canvas& target, const Canvas& layer, const Shadow& shadow) {
    // The map is as large as the layer, so the drawing needs clear space around it for the blur to
    // spread into.
    AlphaMap map = alphaOf(layer);
    blur(map, shadow.blur);
    paintMap(target, map, shadow.colour, shadow.opacity, shadow.dx, shadow.dy);
    paintCanvas(target, layer);
}

void paintSticker(Canvas& target, const Canvas& layer, double border, const Shadow& shadow,
                  Rgb borderColour) {
    AlphaMap grown = alphaOf(layer);
    dilate(grown, border);
    // A copy, because blur works in place and the sharp outline is still needed for the border.
    AlphaMap soft = grown;
    blur(soft, shadow.blur);
    paintMap(target, soft, shadow.colour, shadow.opacity, shadow.dx, shadow.dy);
    paintMap(target, grown, borderColour, 1.0);
    paintCanvas(target, layer);
}

}  // namespace assetgen
