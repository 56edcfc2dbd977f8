#pragma once
// A picture that is mostly transparent (a puzzle piece's part of a frame-sized picture, a
// stroke's arrow over the whole letter) is stored as its painted part only, with a border of
// one transparent texel where it was cut. Drawn with its texture coordinates mapped into that
// part and clamped at its edges, it shows the same pixels: the clamped border stands for the
// transparent rest, which linear filtering read as transparent before too.

#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

struct PictureCrop {
    int x = 0, y = 0, width = 0, height = 0;  // the part kept, in texels, rows top down
    // Texture coordinates of the whole picture become the kept part's: (u - u0) * scaleU.
    float u0 = 0, v0 = 0, scaleU = 1, scaleV = 1;
};

// The part of a `width` × `height` premultiplied RGBA picture worth keeping alone, or nothing
// when cutting the rest away would save less than a quarter of it.
std::optional<PictureCrop> cropFor(const std::vector<uint8_t>& rgba, int width, int height);

// The kept part's pixels.
std::vector<uint8_t> cropPicture(const std::vector<uint8_t>& rgba, int width,
                                 const PictureCrop& crop);

}  // namespace desktop
