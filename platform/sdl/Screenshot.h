#pragma once
// Saves window pixels (RGBA, rows top to bottom) as a PNG file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace desktop {

// False (with a warning) when the file cannot be written.
bool savePng(const std::filesystem::path& file, int width, int height,
             const std::vector<uint8_t>& rgba);

}  // namespace desktop
