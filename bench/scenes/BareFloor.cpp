/*
 * Times how fast a captured frame can be drawn by talking to GL directly. The batches are merged
 * into runs once, before any clock starts, and then each frame clears the window, replays the runs
 * in order and waits for GL to finish. All this changes GL state behind the renderer's back, so
 * the renderer is told to forget what it believed set before the times are returned.
 */
#include "bench/scenes/BareFloor.h"

#include <chrono>
#include <optional>

#include "platform/sdl/GlProgram.h"

namespace bench {

namespace {

// Consecutive batches of one texture and blending become one draw call.
struct Run {
    GLuint texture;
    engine::BlendFunc blend;
    engine::Rect area;
    std::vector<desktop::GlRenderer::GpuVertex> vertices;
    std::vector<uint16_t> indices;
    std::optional<desktop::GlRenderer::PixelBox> scissor;
};

// Only the last run is a candidate for joining, because blending depends on drawing order:
// textures A, B, A give three runs, not two.
std::vector<Run> merge(const std::vector<desktop::GlRenderer::Batch>& batches) {
    std::vector<Run> runs;
    for (const auto& batch : batches) {
        // The vertex limit keeps every index of a joined run within uint16_t: 65532 vertices need
        // indices up to 65531.
        bool joins = !runs.empty() && runs.back().texture == batch.texture &&
                     runs.back().blend == batch.blend && runs.back().scissor == batch.scissor &&
                     runs.back().vertices.size() + batch.vertices.size() <= 65532;
        if (!joins) runs.push_back({batch.texture, batch.blend, batch.area, {}, {}, batch.scissor});
        Run& run = runs.back();
        // Taken before the insert, so it is where this batch's vertices will start: behind 4
        // earlier vertices, indices 0, 1, 2 become 4, 5, 6.
        auto base = uint16_t(run.vertices.size());
        run.vertices.insert(run.vertices.end(), batch.vertices.begin(), batch.vertices.end());
        for (uint16_t index : batch.indices)
            run.indices.push_back(uint16_t(base + index));
    }
    return runs;
}

}  // namespace

std::vector<double> drawBareFloor(desktop::GlRenderer& renderer,
                                  const std::vector<desktop::GlRenderer::Batch>& batches,
                                  int count) {
    using desktop::gl;
    std::vector<Run> runs = merge(batches);
    desktop::GlProgram program(false);
    int width = 0, height = 0;
    renderer.windowSize(width, height);
    const desktop::Letterbox& box = renderer.letterbox();
    gl.UseProgram(program.id());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Disable(GL_STENCIL_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    std::vector<double> times;
    for (int frame = 0; frame < count; ++frame) {
        auto start = std::chrono::steady_clock::now();
        gl.Viewport(0, 0, width, height);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Viewport(box.x, box.y, box.width, box.height);
        for (const Run& run : runs) {
            // Scale and offset that map the area to GL's -1..1. With origin 100 and width 200, sx
            // is 0.01 and the offset -2, so x = 100 lands on -1 and x = 300 on 1.
            float sx = 2 / run.area.size.width, sy = 2 / run.area.size.height;
            program.setProjection(sx, sy, -1 - run.area.origin.x * sx, -1 - run.area.origin.y * sy);
            if (run.scissor) {
                gl.Enable(GL_SCISSOR_TEST);
                gl.Scissor((*run.scissor)[0], (*run.scissor)[1], (*run.scissor)[2],
                           (*run.scissor)[3]);
            } else {
                gl.Disable(GL_SCISSOR_TEST);
            }
            gl.BindTexture(GL_TEXTURE_2D, run.texture);
            gl.BlendFunc(run.blend.source, run.blend.destination);
            gl.BufferData(GL_ARRAY_BUFFER,
                          GLsizeiptr(run.vertices.size() * sizeof(desktop::GlRenderer::GpuVertex)),
                          run.vertices.data(), GL_STREAM_DRAW);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(run.indices.size() * sizeof(uint16_t)),
                          run.indices.data(), GL_STREAM_DRAW);
            gl.DrawElements(GL_TRIANGLES, GLsizei(run.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        // glClear obeys the scissor test, so a box left on by the last run would confine the next
        // frame's clear to it.
        gl.Disable(GL_SCISSOR_TEST);
        // Waits until the drawing is done; without it the time would cover little more than
        // queuing the commands.
        gl.Finish();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    renderer.forgetGlState();
    return times;
}

}  // namespace bench
