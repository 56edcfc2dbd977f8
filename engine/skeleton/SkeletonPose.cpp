#include "engine/skeleton/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key at or before `time`, or -1 when time comes before the first key.
int keyBefore(const std::vector<Timeline::Key>& keys, float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Timeline::Key& key) { return t < key.time; });
    return int(after - keys.begin()) - 1;
}

// The timeline's first `channels` values at `time`; before the first key the first key's
// values hold, after the last key the last one's.
void sample(const Timeline& timeline, float time, float* out, int channels) {
    const auto& keys = timeline.keys;
    int index = keyBefore(keys, time);
    if (index < 0) index = 0;
    const Timeline::Key& key = keys[size_t(index)];
    if (size_t(index) + 1 >= keys.size() || time < key.time) {
        for (int c = 0; c < channels; ++c) out[c] = key.value[c];
        return;
    }
    const Timeline::Key& next = keys[size_t(index) + 1];
    float span = next.time - key.time;
    float fraction = key.curve.apply(span > 0 ? (time - key.time) / span : 1.0f);
    for (int c = 0; c < channels; ++c)
        out[c] = key.value[c] + (next.value[c] - key.value[c]) * fraction;
}

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    setToSetupPose();
}

void SkeletonPose::setToSetupPose() {
    const auto& bones = data_->bones();
    bones_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY};
    }
    const auto& slots = data_->slots();
    slots_.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) slots_[i] = {slots[i].color, slots[i].attachment};
    updateWorldTransforms();
}

void SkeletonPose::apply(const Animation& animation, float time) {
    const auto& setupBones = data_->bones();
    for (const Timeline& timeline : animation.timelines) {
        if (timeline.keys.empty()) continue;
        size_t target = size_t(timeline.target);
        float value[4];
        switch (timeline.kind) {
            case Timeline::Kind::Rotate:
                sample(timeline, time, value, 1);
                bones_[target].rotation = setupBones[target].rotation + value[0];
                break;
            case Timeline::Kind::Translate:
                sample(timeline, time, value, 2);
                bones_[target].x = setupBones[target].x + value[0];
                bones_[target].y = setupBones[target].y + value[1];
                break;
            case Timeline::Kind::Scale:
                sample(timeline, time, value, 2);
                bones_[target].scaleX = setupBones[target].scaleX * value[0];
                bones_[target].scaleY = setupBones[target].scaleY * value[1];
                break;
            case Timeline::Kind::Shear:
                sample(timeline, time, value, 2);
                bones_[target].shearX = setupBones[target].shearX + value[0];
                bones_[target].shearY = setupBones[target].shearY + value[1];
                break;
            case Timeline::Kind::Color:
                sample(timeline, time, value, 4);
                slots_[target].color = {value[0], value[1], value[2], value[3]};
                break;
            case Timeline::Kind::Attachment: {
                // Attachments switch at their keys; before the first key the slot keeps its own.
                int index = keyBefore(timeline.keys, time);
                if (index >= 0) slots_[target].attachment = int(timeline.keys[size_t(index)].value[0]);
                break;
            }
        }
    }
}

void SkeletonPose::updateWorldTransforms() {
    const auto& bones = data_->bones();
    world_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BonePose& b = bones_[i];
        // Shear tilts each axis on its own; the y axis stands 90° after the x axis.
        float xAxis = degreesToRadians(b.rotation + b.shearX);
        float yAxis = degreesToRadians(b.rotation + 90 + b.shearY);
        Affine local{std::cos(xAxis) * b.scaleX, std::sin(xAxis) * b.scaleX,
                     std::cos(yAxis) * b.scaleY, std::sin(yAxis) * b.scaleY, b.x, b.y};
        int parent = bones[i].parent;
        world_[i] = parent < 0 ? local : world_[size_t(parent)] * local;
    }
}

void SkeletonPose::collectRegions(std::vector<PosedRegion>& out) const {
    out.clear();
    const auto& slots = data_->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotPose& slot = slots_[i];
        if (slot.attachment < 0 || size_t(slot.attachment) >= slots[i].attachments.size()) continue;
        const RegionAttachment& attachment = slots[i].attachments[size_t(slot.attachment)];
        const Affine& bone = world_[size_t(slots[i].bone)];
        PosedRegion region;
        region.page = attachment.page;
        region.blend = slots[i].blend;
        for (int c = 0; c < 4; ++c) region.corners[c] = bone.apply(attachment.corners[c]);
        region.uvs = attachment.uvs;
        region.color = {slot.color.r * attachment.color.r, slot.color.g * attachment.color.g,
                        slot.color.b * attachment.color.b, slot.color.a * attachment.color.a};
        out.push_back(region);
    }
}

}  // namespace engine
