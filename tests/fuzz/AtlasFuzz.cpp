// The text atlas reader, and every region it finds looked up again by name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::Atlas atlas = engine::Atlas::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.atlas");
        for (const engine::AtlasRegion& region : atlas.regions()) {
            const engine::AtlasRegion* found = atlas.findRegion(region.name);
            if (!found || found->page < 0 || size_t(found->page) >= atlas.pages().size())
                __builtin_trap();
        }
    } catch (const engine::SkeletonLoadError&) {
    }
    return 0;
}
