#pragma once
// The physical floor for a frame's drawing: the same triangles (as the renderer sent them to
// GL, with the same textures and blending) drawn by a bare loop with as few GL calls as
// possible: one program, vertices uploaded and drawn once per texture change, no stencil.

#include <vector>

#include "platform/sdl/GlRenderer.h"

namespace bench {

// Wall seconds of each of `count` frames drawing `batches` into the window, glFinish included.
// Leaves the renderer to set its GL state again.
std::vector<double> drawBareFloor(desktop::GlRenderer& renderer,
                                  const std::vector<desktop::GlRenderer::Batch>& batches,
                                  int count);

}  // namespace bench
