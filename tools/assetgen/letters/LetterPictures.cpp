// Tracing pictures of every letter: outline, fill and one arrow per stroke, drawn from the
// checkpoint table (each stroke a thick centripetal Catmull-Rom curve through its checkpoints).

#include <cairo.h>

#include <cmath>
#include <string>

#include "Registry.h"
#include "common/Paint.h"
#include "common/Pictures.h"
#include "letters/LetterStyle.h"

namespace assetgen {

// Checkpoints use a 0 to 100 grid with y pointing up, while pictures have y pointing down, hence
// the flip. The point (50, 25) lands halfway across and three quarters of the way down.
Point checkpointPixel(Checkpoint p) {
    return {p.x / 100.0 * kLetterPixels, (1.0 - p.y / 100.0) * kLetterPixels};
}

std::vector<Point> strokeLine(const std::vector<Checkpoint>& stroke, bool closed) {
    std::vector<Point> points;
    for (Checkpoint c : stroke) points.push_back(checkpointPixel(c));
    return catmullRom(points, closed);
}

namespace {

struct LetterShape {
    std::vector<std::vector<Point>> lines;  // one centre line per stroke; a dot is one point
};

// Stroke order is kept, so lines[s] is the stroke that isClosedStroke knows as s + 1: it counts
// from 1, the vector from 0.
LetterShape shapeOf(int letter, bool capital) {
    LetterShape shape;
    auto strokes = letterStrokes(letter, capital);
    for (size_t s = 0; s < strokes.size(); ++s)
        shape.lines.push_back(strokeLine(strokes[s], isClosedStroke(letter, capital, int(s) + 1)));
    return shape;
}

// Adds to the current path without painting, and reads line[0], so the line must not be empty.
void addLine(cairo_t* cr, const std::vector<Point>& line) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, line[0].x, line[0].y);
    for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
}

// Strokes every centre line at the width; a one-point stroke becomes a round dot.
void strokeShape(cairo_t* cr, const LetterShape& shape, double width) {
    for (const auto& line : shape.lines) {
        if (line.size() == 1) {
            // A dot's diameter is 1.16 times the line width, a little heavier than the strokes
            // around it.
            circlePath(cr, line[0].x, line[0].y, width * 0.58);
            cairo_fill(cr);
            continue;
        }
        addLine(cr, line);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

// The border for the whole letter is finished before the first white stroke goes down. Doing it
// stroke by stroke would draw border lines across the places where strokes meet.
void drawOutline(Canvas& canvas, const LetterShape& shape) {
    Canvas ring(canvas.width(), canvas.height());
    setColour(ring.cr(), kLetterBorder);
    strokeShape(ring.cr(), shape, kBodyWidth + 2 * kBorderWidth);
    paintWithShadow(canvas, ring, Shadow{0, 9, 10, 0.22, rgb(50, 40, 90)});
    cairo_t* cr = canvas.cr();
    setColour(cr, rgb(255, 255, 255));
    strokeShape(cr, shape, kBodyWidth);
    // A dotted guide along the middle of every stroke.
    setColour(cr, kLetterGuide);
    cairo_set_line_width(cr, 13);
    // Dashes 0.1 long with gaps of 34 look like dots only with round line caps, which this
    // function does not set itself.
    double dash[] = {0.1, 34};
    cairo_set_dash(cr, dash, 2, 0);
    for (const auto& line : shape.lines) {
        if (line.size() == 1) continue;
        addLine(cr, line);
        cairo_stroke(cr);
    }
    // The dash pattern stays on the context until it is cleared, and would break up later strokes
    // on this canvas.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (const auto& line : shape.lines)
        if (line.size() == 1) {
            circlePath(cr, line[0].x, line[0].y, 8);
            cairo_fill(cr);
        }
}

void drawFill(Canvas& canvas, const LetterShape& shape) {
    setColour(canvas.cr(), rgb(255, 255, 255));
    // Wider than the white body by kFillOverlap on each side, so the fill reaches in under the
    // border.
    strokeShape(canvas.cr(), shape, kBodyWidth + 2 * kFillOverlap);
}

// Builds a triangle pointing along (dx, dy) and leaves the painting to the caller. The direction
// may have any length except zero, which would divide by zero. For a tip at (100, 50) pointing
// right, length 58 and half-width 38, the back corners are (42, 88) and (42, 12).
void arrowHead(cairo_t* cr, Point tip, double dx, double dy, double length, double halfWidth) {
    double n = std::hypot(dx, dy);
    dx /= n;
    dy /= n;
    Point base{tip.x - dx * length, tip.y - dy * length};
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, base.x - dy * halfWidth, base.y + dx * halfWidth);
    cairo_line_to(cr, base.x + dy * halfWidth, base.y - dx * halfWidth);
    cairo_close_path(cr);
}

// The arrow runs along the stroke's centre and ends just beyond its last checkpoint circle.
void drawArrow(Canvas& canvas, const std::vector<Point>& line, bool closed) {
    cairo_t* cr = canvas.cr();
    if (line.size() == 1) {  // a dot: a dashed ring that says "tap here"
        double dash[] = {22, 16};
        cairo_set_dash(cr, dash, 2, 0);
        for (int pass = 0; pass < 2; ++pass) {
            setColour(cr, pass == 0 ? rgb(255, 255, 255) : kArrowColour);
            cairo_set_line_width(cr, pass == 0 ? 22 : 12);
            circlePath(cr, line[0].x, line[0].y, 76);
            cairo_stroke(cr);
        }
        return;
    }
    double length = polylineLength(line);
    double head = 58;
    // A closed stroke keeps a gap between head and tail, from 93% round to 3%. An open one is
    // trimmed by a fixed amount, or by a share when short: a length of 1000 runs from 60 to 938, a
    // length of 300 from 30 to 264.
    double start = closed ? length * 0.03 : std::min(60.0, length * 0.1);
    double end = closed ? length * 0.93 : length - std::min(62.0, length * 0.12);
    // The shaft stops 34.8 pixels before the tip, so its end is hidden under the 58 pixel head and
    // does not poke out at the point.
    std::vector<Point> body = polylineSlice(line, start, end - head * 0.6);
    // The head points along the last 58 pixels of the curve, not its final tiny segment, which
    // keeps it steady on bends.
    std::vector<Point> tipPart = polylineSlice(line, end - head, end);
    Point tip = tipPart.back(), before = tipPart.front();
    for (int pass = 0; pass < 2; ++pass) {
        bool halo = pass == 0;
        setColour(cr, halo ? rgb(255, 255, 255) : kArrowColour);
        addLine(cr, body);
        cairo_set_line_width(cr, halo ? 30 : 16);
        cairo_stroke(cr);
        arrowHead(cr, tip, tip.x - before.x, tip.y - before.y, head, 38);
        // The extra outline puts 7 pixels of white around the head, the same as the shaft gets
        // from (30 - 16) / 2.
        if (halo) {
            cairo_set_line_width(cr, 14);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
}

std::string prefix(bool capital) { return capital ? "res/" : "res/l_"; }

void letterPictures(const Context& context) {
    std::vector<Picture> pictures;
    for (int form = 0; form < 2; ++form) {
        bool capital = form == 0;
        for (int letter = 1; letter <= kLetterCount; ++letter) {
            std::string n = std::to_string(letter);
            // The lambdas copy letter and capital because they are kept in the list and run after
            // the loop has moved on.
            pictures.push_back({prefix(capital) + "trace_" + n + ".png", kLetterPixels, kLetterPixels,
                                [=](Canvas& c) { drawOutline(c, shapeOf(letter, capital)); }});
            pictures.push_back({prefix(capital) + "trace_zone_" + n + ".png", kLetterPixels, kLetterPixels,
                                [=](Canvas& c) { drawFill(c, shapeOf(letter, capital)); }});
            auto strokes = letterStrokes(letter, capital);
            for (size_t s = 0; s < strokes.size(); ++s) {
                int number = int(s) + 1;
                // Small letter 3, stroke 2 becomes "res/l_arrow_3_2.png".
                pictures.push_back({prefix(capital) + "arrow_" + n + "_" + std::to_string(number) + ".png",
                                    kLetterPixels, kLetterPixels, [=](Canvas& c) {
                                        bool closed = isClosedStroke(letter, capital, number);
                                        drawArrow(c, shapeOf(letter, capital).lines[s], closed);
                                    }});
            }
        }
    }
    renderPictures(context, pictures);
}

const bool registered = registerGenerator("letters", letterPictures);

}  // namespace
}  // namespace assetgen
