// Skeleton JSON read against a fixed atlas; whatever loads is posed through every animation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/skeleton/SkeletonPose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    static const Atlas atlas = Atlas::parse(fuzzsupport::kAtlas, "fuzz.atlas");
    std::shared_ptr<const SkeletonData> skeleton;
    try {
        skeleton = SkeletonData::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                       "fuzz.json", atlas, 0.5f);
    } catch (const SkeletonLoadError&) {
        return 0;
    }
    SkeletonPose pose(skeleton);
    std::vector<PosedRegion> regions;
    for (const Animation& animation : skeleton->animations()) {
        for (float fraction : {0.0f, 0.3f, 1.0f, 2.0f}) {
            pose.apply(animation, animation.duration * fraction);
            pose.updateWorldTransforms();
            pose.collectRegions(regions);
        }
    }
    return 0;
}
