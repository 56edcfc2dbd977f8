#pragma once
// Twemoji SVG art (npm package @twemoji/svg), rendered with librsvg.

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

// The SVG of an emoji by its code point name ("1f34e"), looked up exactly and then with
// every "-fe0f" removed; empty when the package has no such file.
std::filesystem::path findEmoji(const std::filesystem::path& emojiDir, const std::string& code);

// Renders the SVG into the square (x, y, size); false (with one warning) when it cannot.
bool drawSvg(cairo_t* cr, const std::filesystem::path& svg, double x, double y, double size);

}  // namespace assetgen
