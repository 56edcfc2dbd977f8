#include "engine/assets/Resources.h"

#include <fstream>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Names come from the game and from data files (atlases, plists); none may leave the root.
bool staysInsideRoot(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::string_view rest(name);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

Resources& Resources::shared() {
    static Resources resources;
    return resources;
}

void Resources::setRoot(const fs::path& root) {
    root_ = root;
}

std::optional<fs::path> Resources::find(const std::string& name) const {
    if (!staysInsideRoot(name)) {
        warnOnce("resource-outside:" + name, "resource name leaves the resource root: " + name);
        return std::nullopt;
    }
    fs::path base = root_.empty() ? fs::path(".") : root_;
    if (fs::path direct = base / name; isFile(direct)) return direct;
    if (fs::path underRes = base / "res" / name; isFile(underRes)) return underRes;
    return std::nullopt;
}

std::optional<fs::path> Resources::resolve(const std::string& name) const {
    auto path = find(name);
    if (!path && staysInsideRoot(name)) warnOnce("missing:" + name, "missing file: " + name);
    return path;
}

std::optional<std::vector<unsigned char>> Resources::read(const std::string& name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        auto size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
        }
    }
    if (!in) {
        warnOnce("unreadable:" + name, "cannot read file: " + name);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
