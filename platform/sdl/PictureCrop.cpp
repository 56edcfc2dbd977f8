#include "platform/sdl/PictureCrop.h"

#include <algorithm>
#include <cstring>

namespace desktop {

std::optional<PictureCrop> cropFor(const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return std::nullopt;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    PictureCrop crop;
    if (right < 0) {
        crop.width = crop.height = 1;  // nothing painted: one clear texel stands for it all
    } else {
        // The transparent texel beside each cut edge, which the clamping repeats.
        crop.x = std::max(left - 1, 0);
        crop.y = std::max(top - 1, 0);
        crop.width = std::min(right + 1, width - 1) - crop.x + 1;
        crop.height = std::min(bottom + 1, height - 1) - crop.y + 1;
    }
    if (size_t(crop.width) * size_t(crop.height) * 4 > size_t(width) * size_t(height) * 3)
        return std::nullopt;
    crop.u0 = float(crop.x) / float(width);
    crop.v0 = float(crop.y) / float(height);
    crop.scaleU = float(width) / float(crop.width);
    crop.scaleV = float(height) / float(crop.height);
    return crop;
}

std::vector<uint8_t> cropPicture(const std::vector<uint8_t>& rgba, int width,
                                 const PictureCrop& crop) {
    std::vector<uint8_t> kept(size_t(crop.width) * size_t(crop.height) * 4);
    const size_t rowBytes = size_t(crop.width) * 4;
    for (int y = 0; y < crop.height; ++y)
        std::memcpy(kept.data() + size_t(y) * rowBytes,
                    rgba.data() + (size_t(crop.y + y) * size_t(width) + size_t(crop.x)) * 4,
                    rowBytes);
    return kept;
}

}  // namespace desktop
