#pragma once
// Drawing surface shared by every picture generator: an ARGB32 cairo surface in pixels,
// the point/pixel conversion of the game's content scale, and a deterministic PNG writer.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

// Pictures are drawn for the content scale 2048/480: one point is 64/15 pixels.
constexpr double kPixelsPerPoint = 2048.0 / 480.0;
constexpr double px(double points) { return points * kPixelsPerPoint; }
// Whole pixel size for a size given in points.
int pixels(double points);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    cairo_t* cr() const { return context_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Premultiplied ARGB pixel access (after cairo_surface_flush).
    uint32_t* row(int y);
    const uint32_t* row(int y) const;
    void flush() const { cairo_surface_flush(surface_); }
    void markDirty() const { cairo_surface_mark_dirty(surface_); }

    // Encodes as 8-bit straight-alpha RGBA PNG; the bytes depend only on the pixels.
    std::vector<unsigned char> encodePng() const;
    // Writes the PNG unless the file already holds exactly these bytes (keeps mtimes stable).
    void save(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
};

// Writes bytes to a file through a temporary and a rename, unless the file already holds them.
void writeFileIfChanged(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);

}  // namespace assetgen
