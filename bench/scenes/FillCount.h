#pragma once
// What a frame costs the rasteriser: the window pixels each of its draw calls covers (its
// triangles clipped to the window), blended or copied, with the picture each one samples.

#include <string>
#include <vector>

#include "platform/sdl/GlRenderer.h"

namespace bench {

struct BatchFill {
    std::string picture;  // the texture's resource name, "" for shapes, glyphs, render targets
    bool blended = true;
    int triangles = 0;
    double pixels = 0;
};

// One entry per captured draw call into the window, in drawing order.
std::vector<BatchFill> fillOf(desktop::GlRenderer& renderer,
                              const std::vector<desktop::GlRenderer::Batch>& batches);

}  // namespace bench
