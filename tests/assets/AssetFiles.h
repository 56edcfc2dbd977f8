#pragma once
// Reading generated assets in tests: the asset root, name lookup as the engine does it,
// PNG decoding (libpng) and the manifests of every resource name the game can form.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace assettest {

std::filesystem::path assetRoot();
// The engine looks a name up under the root, then under res/.
std::filesystem::path resolve(const std::string& name);

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
    std::string error;          // empty when decoded
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};
Image decodePng(const std::filesystem::path& file);
// Width and height from the PNG header alone (0 x 0 when it is not a PNG).
std::pair<int, int> pngSize(const std::filesystem::path& file);

// Names from a printf pattern with one %i over [from, to].
std::vector<std::string> expand(const std::string& pattern, int from, int to);

// Each manifest file registers the names of one kind of asset (pictures, particles, sounds...).
using ManifestFn = std::vector<std::string> (*)();
bool registerManifest(const char* kind, ManifestFn names);
struct Manifest {
    std::string kind;
    ManifestFn names;
};
const std::vector<Manifest>& manifests();
std::vector<std::string> manifestNames(const std::string& kind);

}  // namespace assettest
