#include "platform/sdl/PreparedPicture.h"

namespace desktop {

namespace {
// Pictures from this many pixels a side have their coverage found and may be cropped (smaller
// ones cost little to draw or hold whole).
constexpr int kLargeSide = 4 * PictureCoverage::kCellTexels;
}  // namespace

std::unique_ptr<PreparedPicture> preparePicture(const std::vector<uint8_t>& rgba, int width,
                                                int height) {
    auto prepared = std::make_unique<PreparedPicture>();
    prepared->width = width;
    prepared->height = height;
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4)
        opaque = rgba[i] == 255;
    prepared->opaque = opaque;
    bool large = width >= kLargeSide && height >= kLargeSide;
    if (opaque || !large) return prepared;
    prepared->crop = cropFor(rgba, width, height);
    prepared->coverage.emplace(rgba, width, height);
    return prepared;
}

std::unique_ptr<PreparedPicture> preparePictureAndCrop(std::vector<uint8_t>& rgba, int& width,
                                                       int& height) {
    auto prepared = preparePicture(rgba, width, height);
    if (const auto& crop = prepared->crop) {
        rgba = cropPicture(rgba, width, *crop);
        width = crop->width;
        height = crop->height;
    }
    return prepared;
}

}  // namespace desktop
