// Puzzle pictures: piece masks and outlines centred on their piece centres ("res/puzzle_%i.png",
// "res/o_puzzle_%i.png"), card-sized regions and seams ("res/o_complete_%i.png",
// "res/complete_%i.png") and the empty frame ("res/o_puzzle_frame.png", "res/puzzle_frame.png").

#include <cairo.h>

#include <cmath>
#include <string>

#include "Registry.h"
#include "common/Paint.h"
#include "common/Pictures.h"
#include "puzzle/PuzzleGeometry.h"
#include "words/WordCard.h"

namespace assetgen {
namespace {

constexpr double kMaskMargin = 8;  // room for anti-aliasing and the outline's width

void outlinePath(cairo_t* cr, const std::vector<Point>& outline, double dx, double dy) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, outline[0].x + dx, outline[0].y + dy);
    for (size_t i = 1; i < outline.size(); ++i) cairo_line_to(cr, outline[i].x + dx, outline[i].y + dy);
    cairo_close_path(cr);
}

// A piece picture is symmetric about the piece centre, so its middle is that centre.
void pieceSize(const PieceShape& piece, int& width, int& height) {
    double halfX = std::max(piece.centre.x - piece.minX, piece.maxX - piece.centre.x) + kMaskMargin;
    double halfY = std::max(piece.centre.y - piece.minY, piece.maxY - piece.centre.y) + kMaskMargin;
    width = 2 * static_cast<int>(std::ceil(halfX));
    height = 2 * static_cast<int>(std::ceil(halfY));
}

void drawPieceMask(Canvas& canvas, const PieceShape& piece) {
    outlinePath(canvas.cr(), piece.outline, canvas.width() / 2.0 - piece.centre.x, canvas.height() / 2.0 - piece.centre.y);
    setColour(canvas.cr(), rgb(255, 255, 255));
    cairo_fill(canvas.cr());
}

void strokeOutline(cairo_t* cr, const std::vector<Point>& outline, double dx, double dy, double width) {
    outlinePath(cr, outline, dx, dy);
    setColour(cr, rgb(255, 255, 255));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawFrameBoard(Canvas& canvas, const std::array<PieceShape, kPieceCount>& pieces) {
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, 0, kCardWidth, kCardHeight, kCardRadius);
    setColour(cr, rgb(250, 248, 255), 0.92);
    cairo_fill(cr);
    double dash[] = {18, 14};
    cairo_set_dash(cr, dash, 2, 0);
    roundedRect(cr, 0, 0, kCardWidth, kCardHeight, kCardRadius);
    cairo_clip(cr);
    for (const auto& piece : pieces) {
        outlinePath(cr, piece.outline, 0, 0);
        setColour(cr, rgb(150, 140, 200));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void drawFrameRing(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    Canvas ring(canvas.width(), canvas.height());
    roundedRect(ring.cr(), 9, 9, kCardWidth - 18, kCardHeight - 18, kCardRadius - 9);
    setColour(ring.cr(), rgb(255, 255, 255));
    cairo_set_line_width(ring.cr(), 18);
    cairo_stroke(ring.cr());
    paintWithShadow(canvas, ring, Shadow{0, 4, 6, 0.25, rgb(60, 50, 110)});
    roundedRect(cr, 18, 18, kCardWidth - 36, kCardHeight - 36, kCardRadius - 18);
    setColour(cr, rgb(190, 180, 235));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void puzzlePictures(const Context& context) {
    auto pieces = puzzlePieces(kCardWidth, kCardHeight);
    std::vector<Picture> pictures;
    for (int n = 0; n < kPieceCount; ++n) {
        const PieceShape& piece = pieces[size_t(n)];
        std::string id = std::to_string(n + 1);
        int w = 0, h = 0;
        pieceSize(piece, w, h);
        pictures.push_back({"res/puzzle_" + id + ".png", w, h, [piece](Canvas& c) { drawPieceMask(c, piece); }});
        pictures.push_back({"res/o_puzzle_" + id + ".png", w, h, [piece](Canvas& c) {
                                strokeOutline(c.cr(), piece.outline, c.width() / 2.0 - piece.centre.x,
                                              c.height() / 2.0 - piece.centre.y, 10);
                            }});
        pictures.push_back({"res/o_complete_" + id + ".png", kCardWidth, kCardHeight, [piece](Canvas& c) {
                                outlinePath(c.cr(), piece.outline, 0, 0);
                                setColour(c.cr(), rgb(255, 255, 255));
                                cairo_fill(c.cr());
                            }});
        pictures.push_back({"res/complete_" + id + ".png", kCardWidth, kCardHeight, [piece](Canvas& c) {
                                roundedRect(c.cr(), 0, 0, kCardWidth, kCardHeight, kCardRadius);
                                cairo_clip(c.cr());
                                strokeOutline(c.cr(), piece.outline, 0, 0, 7);
                            }});
    }
    pictures.push_back({"res/o_puzzle_frame.png", kCardWidth, kCardHeight, [pieces](Canvas& c) { drawFrameBoard(c, pieces); }});
    pictures.push_back({"res/puzzle_frame.png", kCardWidth, kCardHeight, [](Canvas& c) { drawFrameRing(c); }});
    renderPictures(context, pictures);
}

const bool registered = registerGenerator("puzzle", puzzlePictures);

}  // namespace
}  // namespace assetgen
