#pragma once
// "res/music.mp3": a gentle lullaby-like tune that loops without a seam.

#include <filesystem>

#include "ProcessRunner.h"

namespace assetgen::sound {

Job musicLoopJob(const std::filesystem::path& resDir, const std::filesystem::path& workDir);

}  // namespace assetgen::sound
