/*
 * Works out how many window pixels each captured batch covers. Vertices are mapped from the
 * batch's area into the letterbox, and each triangle is then clipped to the window or scissor box
 * and its area added up. Overlapping triangles count each time, so the sum measures fill work, not
 * visible surface. It is a geometric area and may be fractional. Texture handles are matched to
 * names through the textures the renderer holds at the time of the call.
 */
#include "bench/scenes/FillCount.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace bench {

namespace {

struct Point {
    double x, y;
};

// The part of a polygon on the inner side of one window edge (Sutherland–Hodgman).
template <typename Inside, typename Cross>
std::vector<Point> clipEdge(const std::vector<Point>& polygon, Inside inside, Cross cross) {
    // Walks the edges a to b, keeping a when it is inside and adding the crossing point when the
    // edge changes side. A triangle with one corner outside thus comes back with four points, and
    // one wholly outside comes back empty.
    std::vector<Point> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) kept.push_back(a);
        if (inside(a) != inside(b)) kept.push_back(cross(a, b));
    }
    return kept;
}

double clippedArea(std::vector<Point> polygon, double left, double bottom, double right,
                   double top) {
    auto at = [](const Point& a, const Point& b, double t) {
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    // The returned lambda copies `edge`, a parameter that is gone once crossX returns. clipEdge
    // calls it only for ends on different sides of the edge, so b.x - a.x is not zero.
    auto crossX = [&](double edge) {
        return [&, edge](const Point& a, const Point& b) {
            return at(a, b, (edge - a.x) / (b.x - a.x));
        };
    };
    auto crossY = [&](double edge) {
        return [&, edge](const Point& a, const Point& b) {
            return at(a, b, (edge - a.y) / (b.y - a.y));
        };
    };
    polygon = clipEdge(
        polygon, [&](const Point& p) { return p.x >= left; }, crossX(left));
    polygon = clipEdge(
        polygon, [&](const Point& p) { return p.x <= right; }, crossX(right));
    polygon = clipEdge(
        polygon, [&](const Point& p) { return p.y >= bottom; }, crossY(bottom));
    polygon = clipEdge(
        polygon, [&](const Point& p) { return p.y <= top; }, crossY(top));
    // Shoelace formula: (0,0), (4,0), (0,3) sum to 12, an area of 6. The sign follows the winding,
    // hence the fabs, and a polygon clipped away entirely gives 0.
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

}  // namespace

std::vector<BatchFill> fillOf(desktop::GlRenderer& renderer,
                              const std::vector<desktop::GlRenderer::Batch>& batches) {
    std::unordered_map<GLuint, std::string> names;
    for (const auto& held : renderer.textures().held())
        names[held.handle] = held.name;
    int width = 0, height = 0;
    renderer.windowSize(width, height);
    const desktop::Letterbox& box = renderer.letterbox();
    std::vector<BatchFill> fills;
    for (const auto& batch : batches) {
        BatchFill fill;
        if (auto found = names.find(batch.texture); found != names.end())
            fill.picture = found->second;
        // GL_ONE, GL_ZERO writes the source over the destination, which is a plain copy.
        fill.blended = !(batch.blend == engine::BlendFunc{GL_ONE, GL_ZERO});
        fill.triangles = int(batch.indices.size() / 3);
        const engine::Rect& area = batch.area;
        // The same mapping as projection and viewport together: with an area 480 wide from 0 and a
        // box at x 100, 960 wide, x = 240 lands on 580.
        auto toWindow = [&](uint16_t index) {
            const auto& v = batch.vertices[index];
            return Point{box.x + (v.x - area.origin.x) / area.size.width * box.width,
                         box.y + (v.y - area.origin.y) / area.size.height * box.height};
        };
        // The window, or the scissor box of a clip's content.
        double left = 0, bottom = 0, right = width, top = height;
        // The scissor holds x, y, width and height, and is intersected with the window: x 700,
        // width 200 in a window 800 wide leaves 700 to 800. A box wholly outside leaves left
        // beyond right, and the clipping then yields no area.
        if (batch.scissor) {
            const auto& s = *batch.scissor;
            left = std::max(left, double(s[0]));
            bottom = std::max(bottom, double(s[1]));
            right = std::min(right, double(s[0] + s[2]));
            top = std::min(top, double(s[1] + s[3]));
        }
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3)
            fill.pixels += clippedArea({toWindow(batch.indices[i]), toWindow(batch.indices[i + 1]),
                                        toWindow(batch.indices[i + 2])},
                                       left, bottom, right, top);
        fills.push_back(fill);
    }
    return fills;
}

}  // namespace bench
