#pragma once
// How a scene's visible area sits in the window: scaled uniformly to fit, centred, with bars
// where the shapes differ. The renderer draws through it and input maps back through it.

#include "engine/core/Math.h"

namespace desktop {

struct Letterbox {
    engine::Rect area;  // the design-space rectangle shown
    int x = 0, y = 0;   // its viewport in the window, pixels from the bottom-left
    int width = 0, height = 0;
    float scale = 1;  // window pixels per design point

    // A window position (pixels, origin top-left, y down, as the window system reports it)
    // as a design-space point; positions in the bars map outside the area.
    engine::Vec2 toDesign(engine::Vec2 windowPixel, int windowHeight) const;
    // A design-space point as a window pixel position (origin bottom-left).
    engine::Vec2 toWindow(engine::Vec2 designPoint) const;
};

// Fits `area` into a window of the given pixel size.
Letterbox fitArea(const engine::Rect& area, int windowWidth, int windowHeight);

}  // namespace desktop
