#include "platform/sdl/Screenshot.h"

#include <png.h>

#include <cstring>

#include "engine/core/Log.h"

namespace desktop {

bool savePng(const std::filesystem::path& file, int width, int height,
             const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        engine::warn("no picture to save as " + file.string());
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
        engine::warn("cannot write " + file.string() + ": " + image.message);
        return false;
    }
    return true;
}

}  // namespace desktop
