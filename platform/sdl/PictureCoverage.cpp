/*
 * Sorts a picture's texels into square cells that are empty, opaque or partial, and uses them to
 * cut a textured quad into pieces, so that empty parts are not drawn and opaque ones can be copied
 * without blending. The constructor does all the classifying and then finds the largest opaque
 * rectangle; after that the grid is only read. splitByCoverage() turns the quad's texture range
 * into a range of cells, joins equal neighbours along each row and then down the rows, and appends
 * the resulting quads to its output. It returns false before adding anything when the quad does
 * not qualify.
 */
#include "platform/sdl/PictureCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {

namespace {

// Rounds up, so one texel beyond a full cell makes a second cell, which then reaches past the
// picture's edge.
int cellsFor(int texels) {
    return std::max(1, (texels + PictureCoverage::kCellTexels - 1) / PictureCoverage::kCellTexels);
}

// Empty needs all four bytes of every texel to be zero: a texel with colour but no alpha makes the
// cell Partial. `right` and `bottom` are exclusive. The rows stop as soon as both outcomes are
// ruled out.
PictureCoverage::Cell classify(const std::vector<uint8_t>& rgba, int width, int left, int top,
                               int right, int bottom) {
    bool empty = true, opaque = true;
    for (int y = top; y < bottom && (empty || opaque); ++y) {
        const uint8_t* row = rgba.data() + (size_t(y) * size_t(width) + size_t(left)) * 4;
        // No early exit inside a row, so that the compiler can take several texels at once.
        uint32_t anyBits = 0;
        uint8_t leastAlpha = 255;
        for (int x = 0; x < right - left; ++x) {
            uint32_t bytes;
            // memcpy reads the four bytes without any demand on alignment. Their order is
            // irrelevant, as the result is only compared with zero.
            std::memcpy(&bytes, row + size_t(x) * 4, 4);
            anyBits |= bytes;
            leastAlpha = std::min(leastAlpha, row[size_t(x) * 4 + 3]);
        }
        empty = empty && anyBits == 0;
        opaque = opaque && leastAlpha == 255;
    }
    if (empty) return PictureCoverage::Cell::Empty;
    return opaque ? PictureCoverage::Cell::Opaque : PictureCoverage::Cell::Partial;
}

}  // namespace

PictureCoverage::PictureCoverage(const std::vector<uint8_t>& rgba, int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      columns_(cellsFor(width_)),
      rows_(cellsFor(height_)),
      cells_(size_t(columns_) * size_t(rows_), Cell::Partial) {
    // A size that is not positive, or a buffer that does not match it, leaves every cell Partial,
    // so the whole picture is blended and there is no opaque block.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            // Each cell is judged with one texel more on every side, because linear filtering at
            // its edge mixes in the neighbour. Without that margin an Empty cell could drop a
            // faint fringe, or an Opaque one could take in transparency.
            int left = std::max(0, column * kCellTexels - 1);
            int right = std::min(width, (column + 1) * kCellTexels + 1);
            int top = std::max(0, row * kCellTexels - 1);
            int bottom = std::min(height, (row + 1) * kCellTexels + 1);
            cells_[size_t(row) * size_t(columns_) + size_t(column)] =
                classify(rgba, width, left, top, right, bottom);
        }
    findOpaqueBlock();
}

void PictureCoverage::findOpaqueBlock() {
    // Row by row, each column's run of opaque cells ending in this row is a bar; the largest
    // rectangle under those bars ends here (a stack of rising bars, as for a histogram).
    std::vector<int> heights(size_t(columns_) + 1, 0);
    std::vector<int> rising;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column)
            heights[size_t(column)] =
                at(column, row) == Cell::Opaque ? heights[size_t(column)] + 1 : 0;
        rising.clear();
        for (int column = 0; column <= columns_; ++column) {
            // `rising` holds columns whose bars grow from left to right. A bar is measured when
            // one no taller arrives, as it cannot reach further. For heights 2, 3, 1: at the third
            // column the 3 is popped with span 1 and area 3, then the 2 with span 2 and area 4.
            // The closing 0 pops the 1 with span 3 and area 3, so the block is two columns by two
            // rows.
            while (!rising.empty() && heights[size_t(rising.back())] >= heights[size_t(column)]) {
                int height = heights[size_t(rising.back())];
                rising.pop_back();
                int first = rising.empty() ? 0 : rising.back() + 1;
                int span = column - first;
                // Strictly greater, so the first of equal rectangles is kept and bars of height 0
                // never count.
                if (span * height > blockColumns_ * blockRows_) {
                    blockColumn_ = first;
                    blockRow_ = row - height + 1;
                    blockColumns_ = span;
                    blockRows_ = height;
                }
            }
            rising.push_back(column);
        }
    }
}

// The result is in picture fractions, ready as texture coordinates. On false the arguments are
// left untouched.
bool PictureCoverage::opaqueBlock(float& u0, float& v0, float& u1, float& v1) const {
    if (blockColumns_ == 0 || blockRows_ == 0) return false;
    u0 = columnEdge(blockColumn_);
    u1 = columnEdge(blockColumn_ + blockColumns_);
    v0 = rowEdge(blockRow_);
    v1 = rowEdge(blockRow_ + blockRows_);
    return true;
}

// The last cell may stick out past the picture, hence the limit of 1.
float PictureCoverage::columnEdge(int column) const {
    return std::min(1.0f, float(column * kCellTexels) / float(width_));
}

float PictureCoverage::rowEdge(int row) const {
    return std::min(1.0f, float(row * kCellTexels) / float(height_));
}

namespace {

void cellsBetween(float low, float high, int texels, int cells, int& first, int& last) {
    float perCell = float(texels) / float(PictureCoverage::kCellTexels);
    first = std::clamp(int(std::floor(low * perCell)), 0, cells - 1);
    last = std::clamp(int(std::ceil(high * perCell)) - 1, first, cells - 1);
}

}  // namespace

void PictureCoverage::columnsBetween(float low, float high, int& first, int& last) const {
    cellsBetween(low, high, width_, columns_, first, last);
}

void PictureCoverage::rowsBetween(float low, float high, int& first, int& last) const {
    cellsBetween(low, high, height_, rows_, first, last);
}

namespace {

// One side of the quad: picture fractions from `low` to `high` and the positions they map to.
struct Side {
    float fraction0, fraction1;  // at the quad's first and second corner on this side
    float position0, position1;
    float low() const { return std::min(fraction0, fraction1); }
    float high() const { return std::max(fraction0, fraction1); }
    // The position of a fraction, exact at both corners, so cut edges meet the quad's own.
    float positionOf(float fraction) const {
        if (fraction == fraction0) return position0;
        if (fraction == fraction1) return position1;
        // The two fractions must differ; splitByCoverage() checks this before it asks for a
        // position. Either may be the larger, so mirrored pictures work too.
        return position0 +
               (fraction - fraction0) / (fraction1 - fraction0) * (position1 - position0);
    }
};

bool sameColour(const engine::Vertex& a, const engine::Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// The corners run bottom left, bottom right, top right, top left. With no rotation or skew, and
// with positions and texture coordinates constant along each side, u depends on x alone and v on y
// alone, which is what lets a quad be cut at cell borders. The comparisons are exact, so a
// slightly tilted quad is refused.
bool uprightPictureRectangle(const engine::Vertex* q, const engine::Affine& t) {
    bool upright = t.b == 0 && t.c == 0 && q[0].position.y == q[1].position.y &&
                   q[3].position.y == q[2].position.y && q[0].position.x == q[3].position.x &&
                   q[1].position.x == q[2].position.x;
    return upright && q[0].uv.y == q[1].uv.y && q[3].uv.y == q[2].uv.y && q[0].uv.x == q[3].uv.x &&
           q[1].uv.x == q[2].uv.x;
}

bool splitByCoverage(const engine::Vertex* quad, const engine::Affine& transform,
                     const PictureCoverage& coverage, bool copyOpaque, CoveredQuad& out) {
    const engine::Vertex &bottomLeft = quad[0], &bottomRight = quad[1], &topLeft = quad[3];
    if (!uprightPictureRectangle(quad, transform)) return false;
    // The pieces all take the first corner's colour, so a quad with a gradient would lose it.
    for (int corner = 1; corner < 4; ++corner)
        if (!sameColour(quad[0], quad[corner])) return false;
    Side across{bottomLeft.uv.x, bottomRight.uv.x, bottomLeft.position.x, bottomRight.position.x};
    Side up{bottomLeft.uv.y, topLeft.uv.y, bottomLeft.position.y, topLeft.position.y};
    // Beyond the picture's edge its border texels repeat, which the grid does not describe. A
    // part of the picture worked out in floats may end a rounding step past its edge (1 + 1e-7
    // for the whole of it): that much is the edge.
    constexpr float kEdgeSlack = 1e-5f;
    // The size tests are negated so that NaN coordinates are refused along with empty ranges.
    if (!(across.low() < across.high()) || !(up.low() < up.high()) || across.low() < -kEdgeSlack ||
        across.high() > 1 + kEdgeSlack || up.low() < -kEdgeSlack || up.high() > 1 + kEdgeSlack)
        return false;
    const float uLow = std::max(0.0f, across.low()), uHigh = std::min(1.0f, across.high());
    const float vLow = std::max(0.0f, up.low()), vHigh = std::min(1.0f, up.high());

    int firstColumn, lastColumn, firstRow, lastRow;
    coverage.columnsBetween(uLow, uHigh, firstColumn, lastColumn);
    coverage.rowsBetween(vLow, vHigh, firstRow, lastRow);
    enum class Run { None, Blended, Copied };
    auto runOf = [&](int column, int row) {
        switch (coverage.at(column, row)) {
            case PictureCoverage::Cell::Empty:
                return Run::None;
            case PictureCoverage::Cell::Opaque:
                // When copying is not wanted, opaque cells count as blended and join their partial
                // neighbours, which makes fewer quads.
                return copyOpaque ? Run::Copied : Run::Blended;
            case PictureCoverage::Cell::Partial:
                break;
        }
        return Run::Blended;
    };
    auto emit = [&](Run run, float u0, float u1, float v0, float v1) {
        if (run == Run::None || !(u0 < u1) || !(v0 < v1)) return;
        float x0 = across.positionOf(u0), x1 = across.positionOf(u1);
        float y0 = up.positionOf(v0), y1 = up.positionOf(v1);
        // Starting from a whole vertex carries the colour over; only position and texture
        // coordinates change per corner.
        engine::Vertex corner = bottomLeft;
        auto at = [&](float x, float y, float u, float v) {
            corner.position = {x, y};
            corner.uv = {u, v};
            return corner;
        };
        // Quads are appended, so what the caller already holds in `out` stays.
        auto& quads = run == Run::Copied ? out.copied : out.blended;
        quads.insert(quads.end(), {at(x0, y0, u0, v0), at(x1, y0, u1, v0), at(x1, y1, u1, v1),
                                   at(x0, y1, u0, v1)});
    };
    // Runs of the same cells in consecutive rows become one quad; the others end where the
    // next row differs.
    struct Span {
        int firstColumn, lastColumn;
        Run run;
        float v0, v1;
    };
    std::vector<Span> open, next;
    auto close = [&](const Span& span) {
        // Inner cuts lie on cell borders, while the outermost are held to the quad's own range.
        // Neighbouring pieces compute their shared border from the same fraction and so meet
        // without a gap.
        emit(span.run, std::max(uLow, coverage.columnEdge(span.firstColumn)),
             std::min(uHigh, coverage.columnEdge(span.lastColumn + 1)), span.v0, span.v1);
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        float v0 = std::max(vLow, coverage.rowEdge(row));
        float v1 = std::min(vHigh, coverage.rowEdge(row + 1));
        next.clear();
        int runStart = firstColumn;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            Run run = runOf(column, row);
            // A run goes on while the next cell is of the same kind; the end of the range closes
            // it too.
            if (column < lastColumn && runOf(column + 1, row) == run) continue;
            Span span{runStart, column, run, v0, v1};
            runStart = column + 1;
            if (run == Run::None) continue;
            // A span with the same columns and kind as one in the row above takes over its start,
            // and the old one is set to None so that closing it emits nothing. Columns 2 to 5
            // blended in rows 1 to 3 thus become one quad, from the top of row 1 to the end of row
            // 3.
            for (Span& above : open)
                if (above.firstColumn == span.firstColumn && above.lastColumn == span.lastColumn &&
                    above.run == span.run) {
                    span.v0 = above.v0;
                    above.run = Run::None;  // continued here
                }
            next.push_back(span);
        }
        // Whatever was not continued ends with the previous row and is emitted now.
        for (const Span& above : open)
            close(above);
        open.swap(next);
    }
    // Spans that reach the last row have no row after them to close them.
    for (const Span& span : open)
        close(span);
    // True even when no quad was added, as for a wholly empty part: there is nothing to draw.
    return true;
}

}  // namespace desktop
