// The "cat" group: the cat's atlas page, text atlas and skeleton with all its animations,
// and a contact sheet of every animation for a person to look at.

#include <cmath>
#include <cstdio>

#include "../Registry.h"
#include <fstream>

#include "CatAtlas.h"
#include "CatContactSheet.h"
#include "CatParts.h"
#include "CatPoser.h"
#include "CatRig.h"

namespace assetgen::cat {

namespace fs = std::filesystem;

namespace {

void generateCat(const Context& context) {
    const auto parts = catParts();
    const AtlasPage page = packParts(parts);
    if (page.width == 0) {
        std::fprintf(stderr, "assetgen: warning: the cat's parts do not fit one atlas page\n");
        return;
    }
    const fs::path res = context.outDir / "res";
    if (!writeAtlas(parts, page, res / "cat.atlas", "cat.png")) {
        std::fprintf(stderr, "assetgen: warning: cannot write the cat's atlas\n");
        return;
    }
    nlohmann::json skeleton = catSkeleton(parts);
    // The skeleton's own size: the setup pose's bounds.
    const auto bounds = catposer::Pose(catposer::Skeleton::fromJson(skeleton)).bounds();
    if (bounds) {
        skeleton["skeleton"]["x"] = std::round(bounds->minX);
        skeleton["skeleton"]["y"] = std::round(bounds->minY);
        skeleton["skeleton"]["width"] = std::round(bounds->width());
        skeleton["skeleton"]["height"] = std::round(bounds->height());
    }
    std::ofstream(res / "cat.json") << skeleton.dump(1, '\t') << "\n";

    const fs::path sheet = context.workDir / "cat_contact_sheet.png";
    const bool drew = writeContactSheet(res / "cat.json", res / "cat.atlas", sheet);
    std::printf("assetgen: cat: %zu parts on a %dx%d page, %zu animations, %.0f units high "
                "(%.1f points at scale 0.15)%s%s\n",
                parts.size(), page.width, page.height, skeleton["animations"].size(),
                bounds ? bounds->height() : 0.0, bounds ? bounds->height() * 0.15 : 0.0,
                drew ? "; contact sheet " : "", drew ? sheet.c_str() : "");
}

const bool registered = registerGenerator("cat", generateCat);

}  // namespace

}  // namespace assetgen::cat
