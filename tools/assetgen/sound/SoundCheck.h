#pragma once
// The generator's own check of what it wrote: every file exists and decodes (with soxi) to
// more than a tenth of a second. Problems are warned about, one line each.

#include <filesystem>
#include <vector>

#include "ProcessRunner.h"

namespace assetgen::sound {

struct CheckResult {
    int files = 0;
    int problems = 0;
    double shortest = 0;
    double longest = 0;
};

CheckResult checkSounds(const std::vector<std::filesystem::path>& files,
                        const std::filesystem::path& scratchDir);

void printSummary(const char* group, const JobReport& jobs, const CheckResult& check);

}  // namespace assetgen::sound
