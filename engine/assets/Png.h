#pragma once
// PNG decoding that reports its failure instead of warning, for the texture cache's worker
// thread (the event log belongs to the main thread).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pictures larger than this on either side are refused rather than allocated.
constexpr int kMaxPictureSide = 16384;

bool decodePngQuietly(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                      std::string& error);
// The one warning for a picture that cannot be decoded (once per file; main thread).
void warnUndecodablePicture(const std::string& path, const std::string& error);

}  // namespace engine
