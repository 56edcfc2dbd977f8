#pragma once
// Shared by the fuzz targets: the atlas that skeleton inputs are read against.

namespace fuzzsupport {

inline const char* kAtlas =
    "cat.png\n"
    "size: 64, 32\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 32, 16\n"
    "head\n"
    "  rotate: true\n"
    "  xy: 32, 0\n"
    "  size: 16, 8\n";

}  // namespace fuzzsupport
