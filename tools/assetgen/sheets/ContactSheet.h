#pragma once
// Contact sheets: one PNG per group of pictures, every picture with its name, for review.

#include <filesystem>

namespace assetgen {

// Reads the pictures under assetDir/res and writes one sheet per group into sheetDir.
bool writeContactSheets(const std::filesystem::path& assetDir, const std::filesystem::path& sheetDir);

}  // namespace assetgen
