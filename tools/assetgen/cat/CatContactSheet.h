#pragma once
// A contact sheet of the cat: every animation at four moments, drawn from the files the game
// loads (skeleton, atlas, page picture) by our own poser, with the ground line, the origin
// and the bounding box, for a person to check by eye.

#include <filesystem>

namespace assetgen::cat {

bool writeContactSheet(const std::filesystem::path& skeletonFile,
                       const std::filesystem::path& atlasFile, const std::filesystem::path& png);

}  // namespace assetgen::cat
