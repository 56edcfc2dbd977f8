#include "letters/Spline.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

double knotStep(Point a, Point b) {
    double d = std::hypot(b.x - a.x, b.y - a.y);
    return std::max(std::sqrt(d), 1e-6);  // alpha 0.5: no cusps, no self-loops
}

Point lerp(Point a, Point b, double t0, double t1, double t) {
    double span = t1 - t0;
    double u = (t - t0) / span, v = (t1 - t) / span;
    return {a.x * v + b.x * u, a.y * v + b.y * u};
}

// Barry-Goldman evaluation of the segment p1..p2.
Point evaluate(Point p0, Point p1, Point p2, Point p3, double t) {
    double t0 = 0, t1 = t0 + knotStep(p0, p1), t2 = t1 + knotStep(p1, p2), t3 = t2 + knotStep(p2, p3);
    double tt = t1 + (t2 - t1) * t;
    Point a1 = lerp(p0, p1, t0, t1, tt), a2 = lerp(p1, p2, t1, t2, tt), a3 = lerp(p2, p3, t2, t3, tt);
    Point b1 = lerp(a1, a2, t0, t2, tt), b2 = lerp(a2, a3, t1, t3, tt);
    return lerp(b1, b2, t1, t2, tt);
}

}  // namespace

std::vector<Point> catmullRom(const std::vector<Point>& points, bool closed, int samplesPerSegment) {
    std::vector<Point> out;
    size_t n = points.size();
    if (n == 0) return out;
    if (n == 1) return points;
    auto at = [&](long i) -> Point {
        if (closed) return points[static_cast<size_t>((i % long(n) + long(n)) % long(n))];
        if (i < 0) return {2 * points[0].x - points[1].x, 2 * points[0].y - points[1].y};
        if (i >= long(n)) return {2 * points[n - 1].x - points[n - 2].x, 2 * points[n - 1].y - points[n - 2].y};
        return points[static_cast<size_t>(i)];
    };
    long segments = closed ? long(n) : long(n) - 1;
    for (long s = 0; s < segments; ++s) {
        Point p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
        for (int k = 0; k < samplesPerSegment; ++k) out.push_back(evaluate(p0, p1, p2, p3, double(k) / samplesPerSegment));
    }
    out.push_back(closed ? points[0] : points[n - 1]);
    return out;
}

double polylineLength(const std::vector<Point>& line) {
    double length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return length;
}

std::vector<Point> polylineSlice(const std::vector<Point>& line, double from, double to) {
    std::vector<Point> out;
    double walked = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        Point a = line[i - 1], b = line[i];
        double step = std::hypot(b.x - a.x, b.y - a.y);
        double start = walked, end = walked + step;
        walked = end;
        if (end < from || start > to || step <= 0) continue;
        auto point = [&](double s) {
            double t = std::clamp((s - start) / step, 0.0, 1.0);
            return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        if (out.empty()) out.push_back(point(std::max(from, start)));
        out.push_back(point(std::min(to, end)));
    }
    return out;
}

}  // namespace assetgen
