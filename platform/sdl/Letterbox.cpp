/*
 * Fits a design-space rectangle into a window at one scale and converts points in both directions.
 * fitArea() rounds the viewport to whole pixels, and both conversions work from that rounded size,
 * not from `scale`, so they agree with what is drawn.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Letterbox fitArea(const engine::Rect& area, int windowWidth, int windowHeight) {
    Letterbox box;
    box.area = area;
    // With nothing to fit, the box fills the window at scale 1, and the divisions below are
    // avoided.
    if (area.size.width <= 0 || area.size.height <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        box.width = std::max(windowWidth, 0);
        box.height = std::max(windowHeight, 0);
        return box;
    }
    // The smaller ratio wins: 1024x768 in 1920x1080 gives min(1.875, 1.40625), so a viewport of
    // 1440x1080 with x = 240.
    float scale =
        std::min(float(windowWidth) / area.size.width, float(windowHeight) / area.size.height);
    box.width = std::clamp(int(std::lround(area.size.width * scale)), 1, windowWidth);
    box.height = std::clamp(int(std::lround(area.size.height * scale)), 1, windowHeight);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    box.scale = scale;
    return box;
}

engine::Vec2 Letterbox::toDesign(engine::Vec2 windowPixel, int windowHeight) const {
    float fromBottom = float(windowHeight) - windowPixel.y;
    // The viewport's size was rounded to whole pixels; map through its exact extent.
    float sx = float(width) / area.size.width, sy = float(height) / area.size.height;
    // An empty area makes the factors infinite or NaN; its origin is returned instead.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return area.origin;
    return {area.origin.x + (windowPixel.x - float(x)) / sx,
            area.origin.y + (fromBottom - float(y)) / sy};
}

engine::Vec2 Letterbox::toWindow(engine::Vec2 designPoint) const {
    float sx = float(width) / area.size.width, sy = float(height) / area.size.height;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
        return {float(x), float(y)};
    return {float(x) + (designPoint.x - area.origin.x) * sx,
            float(y) + (designPoint.y - area.origin.y) * sy};
}

}  // namespace desktop
