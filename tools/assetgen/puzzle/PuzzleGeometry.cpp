#include "puzzle/PuzzleGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

const std::array<PieceCentre, kPieceCount>& pieceCentres() {
    static const std::array<PieceCentre, kPieceCount> centres = {{
        {0.216, 0.7485},   // 1: top left
        {0.4975, 0.6855},  // 2: top middle
        {0.784, 0.6855},   // 3: top right
        {0.1645, 0.3115},  // 4: bottom left
        {0.498, 0.2485},   // 5: bottom middle
        {0.833, 0.2485},   // 6: bottom right
    }};
    return centres;
}

namespace {

// Offsets below this fraction of the card are rounding in the table, not tabs.
constexpr double kTabThreshold = 0.01;

struct Seam {
    Point start, end;  // vertical seams run down, horizontal ones run right
    double bulge = 0;  // signed tab depth in pixels: + towards right (vertical) or down (horizontal)
    std::vector<Point> points;
};

Point bezier(Point a, Point b, Point c, Point d, double s) {
    double u = 1 - s;
    return {u * u * u * a.x + 3 * u * u * s * b.x + 3 * u * s * s * c.x + s * s * s * d.x,
            u * u * u * a.y + 3 * u * u * s * b.y + 3 * u * s * s * c.y + s * s * s * d.y};
}

// A classic knob: neck, round head, neck, in seam coordinates (u along 0..1, v across in
// seam lengths); its highest point is exactly the depth.
void buildSeam(Seam& seam) {
    double dx = seam.end.x - seam.start.x, dy = seam.end.y - seam.start.y;
    double length = std::hypot(dx, dy);
    Point across = std::abs(dx) > std::abs(dy) ? Point{0, 1} : Point{1, 0};
    auto place = [&](Point local) {
        return Point{seam.start.x + dx * local.x + across.x * local.y * length,
                     seam.start.y + dy * local.x + across.y * local.y * length};
    };
    if (seam.bulge == 0) {
        seam.points = {seam.start, seam.end};
        return;
    }
    double t = std::abs(seam.bulge) / length / 2.5, sign = seam.bulge > 0 ? 1 : -1;
    const Point p[10] = {{0, 0},           {0.2, 0},          {0.5, 0},     {0.5 - t, t},     {0.5 - 2 * t, 3 * t},
                         {0.5 + 2 * t, 3 * t}, {0.5 + t, t}, {0.5, 0}, {0.8, 0}, {1, 0}};
    seam.points.clear();
    const int samples = 40;
    for (int curve = 0; curve < 3; ++curve)
        for (int k = (curve == 0 ? 0 : 1); k <= samples; ++k) {
            Point local = bezier(p[curve * 3], p[curve * 3 + 1], p[curve * 3 + 2], p[curve * 3 + 3], double(k) / samples);
            seam.points.push_back(place({local.x, local.y * sign}));
        }
    seam.points.front() = seam.start;
    seam.points.back() = seam.end;
}

void append(std::vector<Point>& outline, const std::vector<Point>& points, bool reversed) {
    size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) outline.push_back(points[reversed ? n - 1 - i : i]);
}

}  // namespace

std::array<PieceShape, kPieceCount> puzzlePieces(double cardWidth, double cardHeight) {
    const double columnX[4] = {0, cardWidth / 3, cardWidth * 2 / 3, cardWidth};
    const double rowY[3] = {0, cardHeight / 2, cardHeight};  // y down: top row first
    // verticals[row][k]: seam right of column k; horizontals[col]: seam between the rows.
    Seam verticals[2][2], horizontals[3];
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 2; ++k) verticals[row][k] = {{columnX[k + 1], rowY[row]}, {columnX[k + 1], rowY[row + 1]}, 0, {}};
    for (int col = 0; col < 3; ++col) horizontals[col] = {{columnX[col], rowY[1]}, {columnX[col + 1], rowY[1]}, 0, {}};

    auto claim = [](Seam& seam, double depth) {
        if (seam.bulge != 0) throw std::runtime_error("two puzzle pieces claim a tab on the same seam");
        seam.bulge = depth;
    };
    for (int n = 0; n < kPieceCount; ++n) {
        int row = n / 3, col = n % 3;
        PieceCentre c = pieceCentres()[size_t(n)];
        double dx = c.x - (col + 0.5) / 3, dy = c.y - (row == 0 ? 0.75 : 0.25);
        if (std::abs(dx) > kTabThreshold) {
            int k = dx > 0 ? col : col - 1;
            if (k < 0 || k > 1) throw std::runtime_error("a puzzle tab would leave the card");
            claim(verticals[row][k], 2 * dx * cardWidth);
        }
        if (std::abs(dy) > kTabThreshold) {
            bool intoOtherRow = (row == 0) == (dy < 0);
            if (!intoOtherRow) throw std::runtime_error("a puzzle tab would leave the card");
            claim(horizontals[col], -2 * dy * cardHeight);  // y up in the table, y down here
        }
    }
    for (auto& row : verticals)
        for (auto& seam : row) buildSeam(seam);
    for (auto& seam : horizontals) buildSeam(seam);

    std::array<PieceShape, kPieceCount> pieces;
    for (int n = 0; n < kPieceCount; ++n) {
        int row = n / 3, col = n % 3;
        std::vector<Point> outline;
        Point topLeft{columnX[col], rowY[row]}, topRight{columnX[col + 1], rowY[row]};
        Point bottomRight{columnX[col + 1], rowY[row + 1]}, bottomLeft{columnX[col], rowY[row + 1]};
        if (row == 1) append(outline, horizontals[col].points, false);
        else append(outline, {topLeft, topRight}, false);
        if (col < 2) append(outline, verticals[row][col].points, false);
        else append(outline, {topRight, bottomRight}, false);
        if (row == 0) append(outline, horizontals[col].points, true);
        else append(outline, {bottomRight, bottomLeft}, false);
        if (col > 0) append(outline, verticals[row][col - 1].points, true);
        else append(outline, {bottomLeft, topLeft}, false);
        PieceShape& piece = pieces[size_t(n)];
        piece.outline = outline;
        PieceCentre c = pieceCentres()[size_t(n)];
        piece.centre = {c.x * cardWidth, (1 - c.y) * cardHeight};
        piece.minX = piece.maxX = outline[0].x;
        piece.minY = piece.maxY = outline[0].y;
        for (Point p : outline) {
            piece.minX = std::min(piece.minX, p.x), piece.maxX = std::max(piece.maxX, p.x);
            piece.minY = std::min(piece.minY, p.y), piece.maxY = std::max(piece.maxY, p.y);
        }
    }
    return pieces;
}

}  // namespace assetgen
