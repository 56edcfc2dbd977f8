#pragma once
// A skeleton as loaded from its JSON file (the 3.8 export layout) against its atlas: the setup
// pose of bones and slots, the default skin's region attachments with their quads and texture
// coordinates worked out, and the animations as timelines of keys. Immutable once loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Renderer.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // parents come before their children
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
};

struct RegionAttachment {
    std::string name;
    int page = 0;
    Color4F color;
    Vec2 corners[4];  // in the bone's space: bottom-left, bottom-right, top-right, top-left
    Vec2 uvs[4];      // matching texture coordinates, v = 0 at the page's top row
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1;  // shown in the setup pose: index into `attachments`, -1 for none
    BlendFunc blend = BlendFunc::premultiplied();
    std::vector<RegionAttachment> attachments;  // the default skin's, for this slot

    int findAttachment(const std::string& attachmentName) const;
};

// Maps the time fraction between two keys to the value fraction.
struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float c1 = 0, c2 = 0, c3 = 1, c4 = 1;  // control points (c1, c2) and (c3, c4)
    float apply(float fraction) const;
};

struct Timeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale, Shear, Attachment, Color };
    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};  // angle; x, y; r, g, b, a; or the attachment index
        Curve curve;                    // towards the next key
    };
    Kind kind = Kind::Rotate;
    int target = 0;  // bone or slot index
    std::vector<Key> keys;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
public:
    // Parses the JSON text against the atlas, multiplying lengths, offsets, attachment sizes
    // and translate keys by `scale`. Throws SkeletonLoadError naming `fileName` and the place.
    static std::shared_ptr<const SkeletonData> parse(std::string_view json,
                                                     const std::string& fileName,
                                                     const Atlas& atlas, float scale);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    // Index into animations(), or -1.
    int findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;

private:
    friend class SkeletonJsonReader;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Animation> animations_;
    std::vector<AtlasPage> pages_;
    std::unordered_map<std::string, int> animationIndex_;
    std::unordered_map<std::string, int> boneIndex_;
};

}  // namespace engine
