// The landscape tiles (light and neutral, for the worlds' tints; each joins its neighbour
// seamlessly), the cloud, the title backdrop and title, and the studio splash.

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "Registry.h"
#include "common/Pictures.h"
#include "common/Text.h"
#include "interface/Style.h"

namespace assetgen {
namespace {

// Tiles are 240 points wide. The game lays each tile 1 point over the one before it, so the
// content repeats every (width - 1 point): the overlap shows the same pixels twice.
const int kTileWidth = pixels(240);
// The true repeat length in pixels. Wave positions and decoration spacing are measured against
// this and not kTileWidth, otherwise the last point of one tile would not match the first point of
// the next.
const double kPeriod = kTileWidth - px(1);

// One sine term of a hill outline: amplitude is in pixels and phase in radians. The frequency has
// to be a whole number, because a fraction such as 1.5 would leave the curve half a wave out at
// the seam and show as a step between tiles.
struct Wave {
    double amplitude, frequency, phase;  // frequency in whole periods per tile
};

// Sums the sine terms into a height above the hill's base line. Positive means up, so callers
// subtract the result from a y that grows downwards. Moving x by one kPeriod adds a whole number
// of turns to each term (4 pi for frequency 2), which gives the same height again.
double ridge(const std::vector<Wave>& waves, double x) {
    double y = 0;
    for (const Wave& w : waves) y += w.amplitude * std::sin(2 * M_PI * w.frequency * x / kPeriod + w.phase);
    return y;
}

// Leaves a closed shape on the context without painting it: up from the bottom-left corner, along
// the ridge in 2 pixel steps, and down to the bottom-right. The caller decides whether to fill it
// or clip to it. Both cairo_fill and cairo_clip use the path up, so it has to be built again for a
// second use.
void ridgePath(cairo_t* cr, const std::vector<Wave>& waves, double base, double height) {
    cairo_move_to(cr, 0, height);
    for (int x = 0; x <= kTileWidth; x += 2) cairo_line_to(cr, x, base - ridge(waves, x));
    cairo_line_to(cr, kTileWidth, height);
    cairo_close_path(cr);
}

// Decorations repeat with the period too: each one is drawn at x and at x +- period.
template <typename Draw>
void repeated(double x, Draw draw) {
    // A shape hanging over one edge needs its other half at the opposite edge. The shifted copies
    // supply it, and the parts that land outside the picture are cut off by the surface. The draw
    // function must therefore cope with an x below zero or beyond the tile.
    for (double shift : {-kPeriod, 0.0, kPeriod}) draw(x + shift);
}

// Paints the same ridge twice, the second time lower, so that the strip left between the two
// curves reads as a cap of light. The three amplitudes add up to 0.2 h, so the ridge can rise no
// higher than 0.34 h - 0.2 h = 0.14 h from the top and is not cut off.
void farHills(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double h = canvas.height();
    std::vector<Wave> waves = {{h * 0.1, 1, 0.3}, {h * 0.07, 2, 2.1}, {h * 0.03, 5, 0.7}};
    ridgePath(cr, waves, h * 0.34, h);
    verticalGradient(cr, h * 0.1, h, rgb(255, 255, 255), rgb(226, 232, 236));
    cairo_fill(cr);
    // Snowy light caps along the ridge.
    cairo_save(cr);
    ridgePath(cr, waves, h * 0.34, h);
    cairo_clip(cr);
    std::vector<Wave> lower = waves;
    // The same waves with the base moved from 0.34 h to 0.42 h: a band 0.08 h deep keeps the
    // gradient painted before, and the flat grey covers what lies below it. Changing the waves
    // here would make the cap uneven in depth.
    ridgePath(cr, lower, h * 0.42, h);
    setColour(cr, rgb(238, 242, 246));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The hill is filled before the trees are drawn, so that trunks and crowns stand in front of it.
// The tree table holds the position as a fraction of the period and a size factor.
void nearHills(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double h = canvas.height();
    std::vector<Wave> waves = {{h * 0.09, 1, 1.2}, {h * 0.06, 3, 0.4}, {h * 0.02, 6, 2.0}};
    ridgePath(cr, waves, h * 0.4, h);
    verticalGradient(cr, h * 0.2, h, rgb(255, 255, 255), rgb(228, 228, 228));
    cairo_fill(cr);
    // Round trees standing on the ridge.
    const double trees[][2] = {{0.1, 1.0}, {0.36, 0.8}, {0.62, 1.1}, {0.85, 0.9}};
    for (const auto& tree : trees)
        repeated(tree[0] * kPeriod, [&](double x) {
            // Brings the three copies back to one place on the wave: a tree at 0.1 is drawn at
            // -0.9, 0.1 and 1.1 periods, and each looks up the ridge at 0.1. The period is added
            // first because fmod keeps the sign of a negative x. The extra 2 points sink the trunk
            // into the hill, so no gap shows on a slope.
            double ground = h * 0.4 - ridge(waves, std::fmod(x + kPeriod, kPeriod)) + px(2);
            double s = px(13) * tree[1];
            // The trunk goes first because the crown overlaps it: the trunk reaches 1.4 s above
            // the ground, while the crown, centred at 1.7 s with radius s, starts at 0.7 s.
            roundedRect(cr, x - s * 0.12, ground - s * 1.4, s * 0.24, s * 1.4, s * 0.1);
            setColour(cr, rgb(188, 188, 188));
            cairo_fill(cr);
            circlePath(cr, x, ground - s * 1.7, s);
            setColour(cr, rgb(214, 214, 214));
            cairo_fill(cr);
            // A smaller, lighter circle up and to the left of the crown's centre, as if lit from
            // there.
            circlePath(cr, x - s * 0.3, ground - s * 2.0, s * 0.45);
            setColour(cr, rgb(236, 236, 236));
            cairo_fill(cr);
        });
}

// Works like nearHills, with bushes set into the ridge and flowers drawn after them, so a flower
// that meets a bush lies on top.
void frontHills(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double h = canvas.height();
    std::vector<Wave> waves = {{h * 0.08, 1, 2.4}, {h * 0.05, 2, 0.9}, {h * 0.02, 4, 1.7}};
    ridgePath(cr, waves, h * 0.3, h);
    verticalGradient(cr, h * 0.1, h, rgb(255, 255, 255), rgb(232, 232, 232));
    cairo_fill(cr);
    // Bushes and little flowers along the top.
    const double bushes[] = {0.18, 0.47, 0.78};
    for (double b : bushes)
        repeated(b * kPeriod, [&](double x) {
            double ground = h * 0.3 - ridge(waves, std::fmod(x + kPeriod, kPeriod)) + px(3);
            // Three overlapping circles 6 points apart, filled together as one bush. The middle
            // one is higher and larger: its centre is 6 points up with radius 7, so the bush
            // stands 13 points above its ground line, against 9.5 for the sides.
            for (int i = 0; i < 3; ++i) {
                circlePath(cr, x + (i - 1) * px(6), ground - px(i == 1 ? 6 : 4), px(i == 1 ? 7 : 5.5));
            }
            setColour(cr, rgb(210, 210, 210));
            cairo_fill(cr);
            circlePath(cr, x - px(2), ground - px(9), px(2.5));
            setColour(cr, rgb(236, 236, 236));
            cairo_fill(cr);
        });
    const double flowers[] = {0.05, 0.3, 0.4, 0.62, 0.9};
    for (double f : flowers)
        repeated(f * kPeriod, [&](double x) {
            // Set 8 points below the ridge so the flower lies on the hill and not on its edge:
            // petals reach 1.8 + 1.5 = 3.3 points from the centre.
            double ground = h * 0.3 - ridge(waves, std::fmod(x + kPeriod, kPeriod)) + px(8);
            // Five petals a fifth of a turn apart, gathered into one path and filled once. The
            // centre dot follows so that it covers the place where they meet.
            for (int p = 0; p < 5; ++p) {
                double a = p * 2 * M_PI / 5;
                circlePath(cr, x + std::cos(a) * px(1.8), ground + std::sin(a) * px(1.8), px(1.5));
            }
            setColour(cr, rgb(255, 255, 255));
            cairo_fill(cr);
            circlePath(cr, x, ground, px(1));
            setColour(cr, rgb(200, 200, 200));
            cairo_fill(cr);
        });
}

// The ground strip: a grassy top edge over soil with pebbles.
void ground(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double h = canvas.height(), top = px(5);
    cairo_move_to(cr, 0, h);
    // Tufts per period. It must be a whole number, or a tuft would be cut short at the seam
    // between tiles. Each one is drawn with about 8 line segments.
    const int tufts = 24;
    for (int i = 0; i <= tufts * 8; ++i) {
        double x = i * kTileWidth / double(tufts * 8);
        // The position inside the current tuft, from 0 up to 1. The sine turns it into a hump: at
        // 0 the edge is 3.2 points below top, at 0.5 it touches top, which leaves a sharp notch
        // between neighbours.
        double t = std::fmod(x, kPeriod / tufts) / (kPeriod / tufts);
        cairo_line_to(cr, x, top + px(3.2) * (1 - std::sin(t * M_PI)));
    }
    cairo_line_to(cr, kTileWidth, h);
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, rgb(255, 255, 255), rgb(226, 226, 226));
    cairo_fill(cr);
    // A level band needs no matching at the seam. It starts 12 points down, clear of the notches,
    // which reach 8.2 points.
    cairo_rectangle(cr, 0, top + px(7), kTileWidth, px(2));
    setColour(cr, rgb(212, 212, 212));
    cairo_fill(cr);
    // Each row is the position as a fraction of the period, the depth in points and the
    // half-height in points.
    const double pebbles[][3] = {{0.1, 22, 2.2}, {0.27, 32, 1.6}, {0.45, 20, 2.6}, {0.63, 36, 1.8}, {0.82, 26, 2.3}};
    for (const auto& p : pebbles)
        repeated(p[0] * kPeriod, [&](double x) {
            // The unit circle is laid down in a stretched space to become an ellipse 1.5 times as
            // wide as high. Restoring before the fill is fine, since cairo keeps the path when the
            // matrix is restored.
            cairo_save(cr);
            cairo_translate(cr, x, px(p[1]));
            cairo_scale(cr, px(p[2]) * 1.5, px(p[2]));
            circlePath(cr, 0, 0, 1);
            cairo_restore(cr);
            setColour(cr, rgb(200, 200, 200));
            cairo_fill(cr);
        });
}

// Sized wholly from the canvas, so backdrop can reuse it for smaller clouds. The white body is one
// fill of five circles and a rounded bar; the bar gives the puffs a common flat base.
void cloud(Canvas& canvas) {
    double w = canvas.width(), h = canvas.height();
    withShadow(canvas, Shadow{0, h * 0.04, int(h * 0.06), 0.12, rgb(60, 110, 160)}, [&](cairo_t* cr) {
        // The tallest puff stays inside the picture: a cut-off top reads as a flat lid.
        const double puffs[][3] = {{0.22, 0.64, 0.2}, {0.4, 0.5, 0.27}, {0.62, 0.47, 0.3}, {0.8, 0.62, 0.19}, {0.5, 0.66, 0.22}};
        // Columns are x as a fraction of the width, y and radius as fractions of the height, with
        // the radius then enlarged by 1.45. The highest puff tops out at 0.47 - 0.3 * 1.45 = 0.035
        // of the height, so larger factors would soon push it over the edge.
        for (const auto& p : puffs) circlePath(cr, w * p[0], h * p[1], h * p[2] * 1.45);
        roundedRect(cr, w * 0.1, h * 0.55, w * 0.8, h * 0.32, h * 0.16);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        // A soft blue-grey belly.
        cairo_save(cr);
        // The outline is laid down again because the fill cleared it. Used as a clip, it trims the
        // plain rectangle below to the cloud's own curves; the rectangle runs past the bottom of
        // the picture on purpose.
        for (const auto& p : puffs) circlePath(cr, w * p[0], h * p[1], h * p[2] * 1.45);
        roundedRect(cr, w * 0.1, h * 0.55, w * 0.8, h * 0.32, h * 0.16);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, h * 0.74, w, h);
        setColour(cr, rgb(226, 240, 250));
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

// Painted strictly from back to front: sky, rays, sun, clouds, hills, flowers. This picture is not
// tiled, so its waves need no common period.
void backdrop(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, rgb(120, 210, 250), rgb(200, 244, 250));
    cairo_fill(cr);
    // The sun in the top-left corner with soft rays.
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges start 30 degrees apart and are about 13 degrees wide, so sky shows between
        // them. They are collected in one path and filled together by the gradient below.
        double a = i * M_PI / 6;
        cairo_move_to(cr, px(40), px(40));
        cairo_arc(cr, px(40), px(40), px(130), a, a + M_PI / 14);
        cairo_close_path(cr);
    }
    // The rays fade out instead of ending in hard edges.
    cairo_pattern_t* glow = cairo_pattern_create_radial(px(40), px(40), px(30), px(40), px(40), px(130));
    // White at 30% out to 30 points from the sun's centre, fading to nothing at 130 points, which
    // is exactly where the wedges end. The sun's disc, 34 points in radius, then covers the spot
    // where the wedges meet.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(glow);
    circlePath(cr, px(40), px(40), px(34));
    setColour(cr, rgb(255, 236, 120));
    cairo_fill(cr);
    circlePath(cr, px(40), px(40), px(28));
    setColour(cr, rgb(255, 214, 60));
    cairo_fill(cr);
    // Clouds.
    const double clouds[][3] = {{150, 62, 1.0}, {300, 40, 0.7}, {400, 90, 0.55}};
    // Each row is the centre x, the top y and a scale. Half the width is taken off x only: the
    // first cloud, 120 points wide at x 150, runs from 90 to 210 and has its top at 62.
    for (const auto& c : clouds) {
        Canvas puff(pixels(120 * c[2]), pixels(52 * c[2]));
        cloud(puff);
        paintCanvas(canvas, puff, px(c[0]) - puff.width() / 2.0, px(c[1]));
    }
    // Three rows of hills in greens.
    const Rgb greens[] = {rgb(150, 226, 110), rgb(110, 206, 80), rgb(80, 186, 60)};
    for (int row = 0; row < 3; ++row) {
        // Base lines lie 110, 78 and 46 points above the bottom. Each row is painted over the one
        // behind it, so the order of the greens is also the order of depth.
        double base = h - px(110 - row * 32);
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= w; x += 4)
            cairo_line_to(cr, x, base - px(14) * std::sin(x / w * M_PI * (2 + row) + row * 1.7) - px(6) * std::sin(x / w * 13 + row));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColour(cr, greens[row]);
        cairo_fill(cr);
    }
    // Flowers dotted on the front hill.
    const Rgb petals[] = {kRed, kYellow, kPink, rgb(255, 255, 255), kViolet};
    for (int i = 0; i < 22; ++i) {
        // Scatters the flowers without random numbers, so each run gives the same picture. For i =
        // 3, x is 12 + 64.5 + 0 = 76.5 points and y is 30 - (21 % 20) = 29 points above the
        // bottom. Heights range from 11 to 30 points.
        double x = px(12 + i * 21.5 + (i % 3) * 5), y = h - px(30 - (i * 7 % 20));
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            circlePath(cr, x + std::cos(a) * px(2.2), y + std::sin(a) * px(2.2), px(1.9));
        }
        setColour(cr, petals[i % 5]);
        cairo_fill(cr);
        circlePath(cr, x, y, px(1.3));
        setColour(cr, rgb(255, 220, 80));
        cairo_fill(cr);
    }
}

// "Letter Paws" in two lines, every letter in its own colour, with a paw print.
void titleLogo(Canvas& canvas) {
    double w = canvas.width(), h = canvas.height();
    const Rgb colours[] = {kRed, kOrange, kYellow, kGreen, kBlue, kViolet, kPink};
    withShadow(canvas, Shadow{0, h * 0.03, int(h * 0.04), 0.3, rgb(40, 30, 80)}, [&](cairo_t* cr) {
        const char* lines[] = {"Letter", "Paws"};
        // The centres are the middle of the capitals' height in each line, not baselines.
        double sizes[] = {h * 0.46, h * 0.5}, centres[] = {h * 0.3, h * 0.74};
        int colour = 0;
        for (int line = 0; line < 2; ++line) {
            setFont(cr, sizes[line]);
            std::string text = lines[line];
            // Six letters have five gaps, hence size() - 1. The gap of 0.01 h must match the one
            // added after each letter below, or the line will sit off centre.
            double total = measureText(cr, text).advance + (text.size() - 1) * h * 0.01;
            // The second line starts 0.14 h further left to make room for the paw print that
            // follows it.
            double x = w / 2 - total / 2 + (line == 1 ? -h * 0.14 : 0);
            for (char c : text) {
                std::string letter(1, c);
                double advance = measureText(cr, letter).advance;
                cairo_save(cr);
                // Moving the origin to the middle of the letter makes the tilt turn it on the
                // spot; rotating about the picture's corner would throw it off the line.
                cairo_translate(cr, x + advance / 2, centres[line]);
                // Even letters lean one way and odd ones the other, by 0.05 radians or about 3
                // degrees. The counter is raised only at the fill below and runs on into the
                // second line, so "P" is number 6: an even tilt, and pink.
                cairo_rotate(cr, (colour % 2 ? 0.05 : -0.05));
                setFont(cr, sizes[line]);
                // The baseline is placed half the height of an "H" below the centre for each
                // letter. Using the letter's own height instead would lift small letters such as
                // "e" off the common baseline.
                baselineTextPath(cr, letter, 0, measureText(cr, "H").height / 2, true);
                setColour(cr, kInk);
                // Widest stroke first, then narrower, then the fill. A stroke is centred on the
                // outline, so the ink reaches 0.045 h outwards and the white 0.025 h, leaving a
                // dark rim of 0.02 h. The preserving calls keep the path for the next layer.
                cairo_set_line_width(cr, h * 0.09);
                cairo_stroke_preserve(cr);
                setColour(cr, rgb(255, 255, 255));
                cairo_set_line_width(cr, h * 0.05);
                cairo_stroke_preserve(cr);
                setColour(cr, colours[colour++ % 7]);
                cairo_fill(cr);
                cairo_restore(cr);
                x += advance + h * 0.01;
            }
            if (line == 1) {
                // A paw print after "Paws".
                double px0 = x + h * 0.2, py0 = centres[1];
                circlePath(cr, px0, py0 + h * 0.05, h * 0.1);
                // Four toes spaced evenly about the paw's centre, at -1.5, -0.5, 0.5 and 1.5
                // steps, the inner two raised to form an arc.
                for (int t = 0; t < 4; ++t)
                    circlePath(cr, px0 + (t - 1.5) * h * 0.075, py0 - h * 0.09 - (t == 1 || t == 2 ? h * 0.03 : 0), h * 0.04);
                setColour(cr, kInk);
                cairo_set_line_width(cr, h * 0.05);
                cairo_stroke_preserve(cr);
                setColour(cr, kPink);
                cairo_fill(cr);
            }
        }
    });
}

// The studio's mascot, a round bird, beside the name.
void studioLogo(Canvas& canvas, bool blinking) {
    // Only the eyes depend on blinking. The rest has to stay the same in both states, so that the
    // two pictures line up when one replaces the other.
    double w = canvas.width(), h = canvas.height();
    withShadow(canvas, Shadow{0, h * 0.03, int(h * 0.05), 0.35, rgb(20, 20, 40)}, [&](cairo_t* cr) {
        // The corner radius is half the height, which gives fully round ends. The badge stops 0.1
        // h above the bottom edge, leaving space for the shadow.
        roundedRect(cr, h * 0.06, h * 0.06, w - h * 0.12, h * 0.84, h * 0.42);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        double cx = h * 0.5, cy = h * 0.48, r = h * 0.33;
        circlePath(cr, cx, cy, r);
        setColour(cr, rgb(70, 150, 240));
        cairo_fill(cr);
        circlePath(cr, cx, cy + r * 0.35, r * 0.6);
        setColour(cr, rgb(200, 230, 255));
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            double ex = cx + side * r * 0.38, ey = cy - r * 0.22;
            if (blinking) {
                cairo_move_to(cr, ex - r * 0.2, ey);
                // A closed eye: both control points lie below the ends, so the line sags in the
                // middle.
                cairo_curve_to(cr, ex - r * 0.1, ey + r * 0.14, ex + r * 0.1, ey + r * 0.14, ex + r * 0.2, ey);
                setColour(cr, kInk);
                cairo_set_line_width(cr, r * 0.08);
                cairo_stroke(cr);
            } else {
                circlePath(cr, ex, ey, r * 0.24);
                setColour(cr, rgb(255, 255, 255));
                cairo_fill(cr);
                circlePath(cr, ex + r * 0.04, ey + r * 0.02, r * 0.12);
                setColour(cr, kInk);
                cairo_fill(cr);
                // The glint goes on last, over the pupil, and is shifted the same way for both
                // eyes so that the light seems to come from one side.
                circlePath(cr, ex + r * 0.08, ey - r * 0.04, r * 0.04);
                setColour(cr, rgb(255, 255, 255));
                cairo_fill(cr);
            }
        }
        cairo_move_to(cr, cx - r * 0.14, cy + r * 0.02);
        cairo_line_to(cr, cx + r * 0.14, cy + r * 0.02);
        cairo_line_to(cr, cx, cy + r * 0.26);
        cairo_close_path(cr);
        setColour(cr, kOrange);
        cairo_fill(cr);
        // The name starts at 0.95 h and is given w - 1.25 h of width, which keeps 0.3 h free
        // before the right edge for the badge's round end.
        double size = fitFontSize(cr, "Pellwick", w - h * 1.25, h * 0.4, h * 0.5);
        setFont(cr, size);
        baselineTextPath(cr, "Pellwick", h * 0.95, h * 0.56, false);
        setColour(cr, kInk);
        cairo_fill(cr);
        setFont(cr, h * 0.15);
        baselineTextPath(cr, "G A M E S", h * 0.98, h * 0.77, false);
        setColour(cr, kBlue);
        cairo_fill(cr);
    });
}

// The emblem that slides in under the logo: a unicorn's horn with sparkles in a badge.
void emblem(Canvas& canvas) {
    // Everything is a fraction of the width, vertical positions included, so the canvas has to be
    // square.
    double s = canvas.width();
    withShadow(canvas, Shadow{0, s * 0.03, int(s * 0.05), 0.35, rgb(20, 20, 40)}, [&](cairo_t* cr) {
        circlePath(cr, s / 2, s / 2, s * 0.44);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        circlePath(cr, s / 2, s / 2, s * 0.38);
        verticalGradient(cr, s * 0.1, s * 0.9, rgb(190, 150, 255), rgb(130, 90, 230));
        cairo_fill(cr);
        cairo_move_to(cr, s * 0.5, s * 0.16);
        cairo_line_to(cr, s * 0.62, s * 0.76);
        cairo_line_to(cr, s * 0.38, s * 0.76);
        cairo_close_path(cr);
        setColour(cr, rgb(255, 250, 240));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            // The stripes widen at the same rate as the horn: half its width grows 0.12 over a
            // height of 0.6, and half a stripe grows 0.024 per step of 0.12. Each stays just
            // inside the sides, and the last is 0.102 against the horn's 0.108. Change both
            // together.
            double y = s * (0.34 + i * 0.12), half = s * (0.03 + i * 0.024);
            cairo_move_to(cr, s * 0.5 - half, y + s * 0.03);
            cairo_line_to(cr, s * 0.5 + half, y - s * 0.02);
        }
        setColour(cr, kYellow);
        cairo_set_line_width(cr, s * 0.025);
        cairo_stroke(cr);
        const double sparkles[][3] = {{0.27, 0.34, 0.06}, {0.74, 0.3, 0.05}, {0.72, 0.62, 0.04}, {0.28, 0.64, 0.035}};
        for (const auto& sp : sparkles) {
            starPath(cr, s * sp[0], s * sp[1], s * sp[2], s * sp[2] * 0.35, 4);
            setColour(cr, rgb(255, 240, 150));
            cairo_fill(cr);
        }
    });
}

// The sky behind the splash, deep at the top and pale at the bottom: a few texels stretched over
// the screen, so the splash shows colour from its very first frame.
void splashSky(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    // Colour varies only from top to bottom, so the picture can be just a few pixels wide.
    verticalGradient(cr, 0, canvas.height(), rgb(70, 150, 230), rgb(170, 220, 250));
    cairo_fill(cr);
}

void notice(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    roundedRect(cr, 0, 0, w, h, h / 2);
    setColour(cr, rgb(255, 255, 255), 0.92);
    cairo_fill(cr);
    // The two escaped bytes are a middle dot in UTF-8. The space after them also ends the escape;
    // without it the "E" of "Emoji" would be read as another hex digit.
    const char* text = "Made with love for little learners  \xC2\xB7  Emoji art: Twemoji, CC-BY 4.0";
    double size = fitFontSize(cr, text, w * 0.92, h * 0.5, h * 0.42, false);
    setFont(cr, size, false);
    centredTextPath(cr, text, w / 2, h / 2);
    setColour(cr, kInk);
    cairo_fill(cr);
}

// Ties each output file to its size in pixels and its drawing function. The sizes matter to the
// drawings: the hill and ground tiles must be kTileWidth wide, because their paths and period are
// built on it.
void sceneryPictures(const Context& context) {
    std::vector<Picture> p = {
        {"res/bg4.png", kTileWidth, pixels(200), farHills},
        {"res/bg3.png", kTileWidth, pixels(150), nearHills},
        {"res/bg2.png", kTileWidth, pixels(96), frontHills},
        {"res/bg0.png", kTileWidth, pixels(48), ground},
        {"res/cloud.png", pixels(120), pixels(52), cloud},
        {"res/bg_intro_abc.png", 2048, 1366, backdrop},
        {"res/logo_abc.png", pixels(200), pixels(96), titleLogo},
        {"res/pellwick_logo.png", pixels(200), pixels(84), [](Canvas& c) { studioLogo(c, false); }},
        {"res/pellwick_logo_1.png", pixels(200), pixels(84), [](Canvas& c) { studioLogo(c, true); }},
        {"res/pellwick_logo_unicorn.png", pixels(64), pixels(64), emblem},
        {"res/pellwick_notice.png", pixels(320), pixels(24), notice},
        {"res/pellwick_sky.png", 4, 64, splashSky},
    };
    renderPictures(context, p);
}

// The initialiser does the work: it registers the generator by name while the program's static
// objects are being set up, with no call from elsewhere in this code.
const bool registered = registerGenerator("scenery", sceneryPictures);

}  // namespace
}  // namespace assetgen
