#pragma once
// Centripetal Catmull-Rom splines: smooth curves that pass through every control point.

#include <vector>

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

// Dense samples of the curve through points (open: ends extended by reflection; closed:
// wraps from the last point back to the first). Every input point is one of the samples.
std::vector<Point> catmullRom(const std::vector<Point>& points, bool closed, int samplesPerSegment = 32);

double polylineLength(const std::vector<Point>& line);
// The part of a polyline between the arc lengths from and to.
std::vector<Point> polylineSlice(const std::vector<Point>& line, double from, double to);

}  // namespace assetgen
