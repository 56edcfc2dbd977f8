// assetgen: writes every picture, sound, font, skeleton and particle file of the game.
// Usage: assetgen --out DIR --source DIR [--work DIR] [--jobs N] [--only GROUP]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Registry.h"

int main(int argc, char** argv) {
    assetgen::Context context;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* flag = argv[i];
        const char* value = argv[i + 1];
        if (!std::strcmp(flag, "--out")) context.outDir = value;
        else if (!std::strcmp(flag, "--source")) context.sourceDir = value;
        else if (!std::strcmp(flag, "--work")) context.workDir = value;
        else if (!std::strcmp(flag, "--jobs")) context.jobs = std::max(1, std::atoi(value));
        else if (!std::strcmp(flag, "--only")) only = value;
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", flag);
            return 2;
        }
    }
    if (context.outDir.empty()) {
        std::fprintf(stderr, "assetgen: --out DIR is required\n");
        return 2;
    }
    if (context.workDir.empty()) context.workDir = context.outDir / ".work";
    std::filesystem::create_directories(context.outDir / "res");
    std::filesystem::create_directories(context.outDir / "fonts");
    std::filesystem::create_directories(context.workDir);

    for (const auto& generator : assetgen::generators()) {
        if (!only.empty() && generator.group != only) continue;
        std::printf("assetgen: %s\n", generator.group.c_str());
        std::fflush(stdout);
        generator.run(context);
    }
    return 0;
}
