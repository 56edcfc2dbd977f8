#include "SoundCheck.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace assetgen::sound {

namespace fs = std::filesystem;

CheckResult checkSounds(const std::vector<fs::path>& files, const fs::path& scratchDir) {
    CheckResult result;
    std::vector<fs::path> present;
    for (const auto& f : files) {
        if (fs::exists(f)) {
            present.push_back(f);
        } else {
            std::fprintf(stderr, "assetgen: warning: %s was not made\n", f.c_str());
            ++result.problems;
        }
    }
    // soxi prints one duration a line, in the order of the files, for every file it can read.
    Argv argv = {"soxi", "-D"};
    for (const auto& f : present)
        argv.push_back(f.string());
    std::stringstream lines(present.empty() ? std::string() : captureProgram(argv, scratchDir));
    result.shortest = 1e9;
    for (const auto& f : present) {
        double seconds = 0;
        if (!(lines >> seconds) || seconds <= 0.1) {
            std::fprintf(stderr, "assetgen: warning: %s does not decode to more than 0.1 s\n",
                         f.c_str());
            ++result.problems;
            continue;
        }
        ++result.files;
        result.shortest = std::min(result.shortest, seconds);
        result.longest = std::max(result.longest, seconds);
    }
    if (result.files == 0) result.shortest = 0;
    return result;
}

void printSummary(const char* group, const JobReport& jobs, const CheckResult& check) {
    std::printf("assetgen: %s: %d files (%d made, %d kept, %d failed), %.2f to %.2f s long%s\n",
                group, check.files, jobs.ran, jobs.kept, jobs.failed, check.shortest, check.longest,
                check.problems ? ", with problems (see above)" : "");
}

}  // namespace assetgen::sound
