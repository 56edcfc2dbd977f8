#pragma once
// Every group of assets (pictures, sounds, the cat, ...) registers one generator here.
// The generator writes its files under the output directory and reports what it wrote.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Context {
    std::filesystem::path outDir;     // build/assets: files go to outDir / "res/...", "fonts/..."
    std::filesystem::path sourceDir;  // tools/assetgen in the source tree
    std::filesystem::path workDir;    // scratch space inside the build tree
    std::filesystem::path emojiDir;   // the SVGs of @twemoji/svg (installed by the build)
    int jobs = 2;                     // worker threads a generator may use
};

using GeneratorFn = std::function<void(const Context&)>;

struct Generator {
    std::string group;
    GeneratorFn run;
};

// Called from a static initialiser in each group's file.
bool registerGenerator(std::string group, GeneratorFn run);
const std::vector<Generator>& generators();

}  // namespace assetgen
