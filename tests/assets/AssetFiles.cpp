#include "AssetFiles.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace assettest {

std::filesystem::path assetRoot() {
    if (const char* dir = std::getenv("LP_ASSET_DIR"); dir && *dir) return dir;
    return LP_ASSET_DIR;
}

std::filesystem::path resolve(const std::string& name) {
    std::filesystem::path direct = assetRoot() / name;
    if (std::filesystem::exists(direct)) return direct;
    return assetRoot() / "res" / name;
}

Image decodePng(const std::filesystem::path& file) {
    Image image;
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        image.error = "cannot open";
        return image;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image = Image{};
        image.error = "not a valid PNG";
        return image;
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) rows.push_back(&image.rgba[static_cast<size_t>(y) * image.width * 4]);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::pair<int, int> pngSize(const std::filesystem::path& file) {
    unsigned char header[24] = {};
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in || std::fread(header, 1, sizeof header, in.get()) != sizeof header) return {0, 0};
    if (png_sig_cmp(header, 0, 8) != 0) return {0, 0};
    auto word = [&](int at) {
        return int(unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 |
                   unsigned(header[at + 3]));
    };
    return {word(16), word(20)};
}

std::vector<std::string> expand(const std::string& pattern, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, pattern.c_str(), i);
        names.push_back(buffer);
    }
    return names;
}

namespace {
std::vector<Manifest>& registry() {
    static std::vector<Manifest> all;
    return all;
}
}  // namespace

bool registerManifest(const char* kind, ManifestFn names) {
    registry().push_back({kind, names});
    return true;
}

const std::vector<Manifest>& manifests() { return registry(); }

std::vector<std::string> manifestNames(const std::string& kind) {
    std::vector<std::string> names;
    for (const auto& manifest : manifests())
        if (manifest.kind == kind) {
            auto more = manifest.names();
            names.insert(names.end(), more.begin(), more.end());
        }
    return names;
}

}  // namespace assettest
