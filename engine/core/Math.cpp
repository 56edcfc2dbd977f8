#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p1 = apply({r.minX(), r.minY()});
    Vec2 p2 = apply({r.maxX(), r.minY()});
    Vec2 p3 = apply({r.minX(), r.maxY()});
    Vec2 p4 = apply({r.maxX(), r.maxY()});
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

std::ostream& operator<<(std::ostream& out, Vec2 v) { return out << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& out, Size s) {
    return out << s.width << " x " << s.height;
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.origin << " " << r.size << "]";
}
std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

}  // namespace engine
