#pragma once
// What the uploader needs to know of a picture's stored pixels: whether every pixel is opaque,
// the painted part a mostly transparent picture is stored as, and where a big picture holds
// paint. Worked out on the decoding thread beside the decode, where it costs the frame nothing
// and where a picture fetched ahead is held as its painted part only, until its upload.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Texture.h"
#include "platform/sdl/PictureCoverage.h"
#include "platform/sdl/PictureCrop.h"

namespace desktop {

struct PreparedPicture : engine::PreparedPixels {
    int width = 0, height = 0;  // the stored picture's, before any crop
    bool opaque = false;
    std::optional<PictureCrop> crop;          // stored as this part only
    std::optional<PictureCoverage> coverage;  // in the whole picture's texture coordinates
};

// Examines `rgba` (premultiplied, `width` × `height`, rows top down).
std::unique_ptr<PreparedPicture> preparePicture(const std::vector<uint8_t>& rgba, int width,
                                                int height);

// The same for freshly decoded pixels, which it cuts down to their crop: then `rgba` holds
// the part and `width` and `height` are the part's.
std::unique_ptr<PreparedPicture> preparePictureAndCrop(std::vector<uint8_t>& rgba, int& width,
                                                       int& height);

}  // namespace desktop
