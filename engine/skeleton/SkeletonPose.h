#pragma once
// The changing state of one skeleton: each bone's local values and world transform, each
// slot's colour and shown attachment. Animations are applied over the current pose; what they
// key replaces what was there.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotPose {
    Color4F color;
    int attachment = -1;
};

// One visible attachment of the pose, in the skeleton's space, in draw order.
struct PosedRegion {
    int page = 0;
    BlendFunc blend;
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left
    const Vec2* uvs = nullptr;
    Color4F color;  // slot colour times attachment colour
};

class SkeletonPose {
public:
    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    void setToSetupPose();
    // Applies an animation at `time` seconds (already wrapped or clamped by the caller).
    void apply(const Animation& animation, float time);
    // Works out the world transforms of the bones from their local values.
    void updateWorldTransforms();

    const std::vector<BonePose>& bones() const { return bones_; }
    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<SlotPose>& slots() const { return slots_; }
    // Bone world transforms in the skeleton's space (y up); valid after updateWorldTransforms.
    const std::vector<Affine>& world() const { return world_; }
    const SkeletonData& data() const { return *data_; }

    // The visible attachments with their corners (after updateWorldTransforms).
    void collectRegions(std::vector<PosedRegion>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
    std::vector<Affine> world_;
};

}  // namespace engine
