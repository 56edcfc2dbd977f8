// Reads the JSON skeleton (3.8 export layout) into SkeletonData. Every value is checked where
// it enters: a wrong type, an unknown name or an unsupported feature ends the load with one
// message naming the file and the place.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// Values beyond this are refused, so that every product of the pose stays finite.
constexpr double kMaxMagnitude = 1e7;

}  // namespace

class SkeletonJsonReader {
public:
    SkeletonJsonReader(const std::string& fileName, const Atlas& atlas, float scale)
        : fileName_(fileName), atlas_(atlas), scale_(scale) {}

    void read(const Json& root, SkeletonData& data) {
        if (!root.is_object()) fail("the file", "is not a JSON object");
        for (const char* feature : {"ik", "transform", "path"}) {
            if (root.contains(feature) && !(root[feature].is_array() && root[feature].empty()))
                fail(std::string("\"") + feature + "\"", "constraints are not supported");
        }
        readBones(root, data);
        readSlots(root, data);
        readSkins(root, data);
        readAnimations(root, data);
        data.pages_ = atlas_.pages();
    }

private:
    [[noreturn]] void fail(const std::string& place, const std::string& what) const {
        throw SkeletonLoadError(
            stringf("skeleton %s: %s: %s", fileName_.c_str(), place.c_str(), what.c_str()));
    }

    const Json& array(const Json& object, const char* key, const std::string& place) const {
        static const Json empty = Json::array();
        auto found = object.find(key);
        if (found == object.end()) return empty;
        if (!found->is_array()) fail(place, std::string("\"") + key + "\" must be an array");
        return *found;
    }

    const Json& object(const Json& parent, const char* key, const std::string& place) const {
        static const Json empty = Json::object();
        auto found = parent.find(key);
        if (found == parent.end()) return empty;
        if (!found->is_object()) fail(place, std::string("\"") + key + "\" must be an object");
        return *found;
    }

    float number(const Json& object, const char* key, float fallback,
                 const std::string& place) const {
        auto found = object.find(key);
        if (found == object.end()) return fallback;
        return toNumber(*found, key, place);
    }

    float toNumber(const Json& value, const char* what, const std::string& place) const {
        if (!value.is_number()) fail(place, std::string("\"") + what + "\" must be a number");
        double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > kMaxMagnitude)
            fail(place, std::string("\"") + what + "\" is out of range");
        return float(number);
    }

    std::string string(const Json& object, const char* key, const std::string& fallback,
                       const std::string& place) const {
        auto found = object.find(key);
        if (found == object.end()) return fallback;
        if (!found->is_string()) fail(place, std::string("\"") + key + "\" must be a string");
        return found->get<std::string>();
    }

    std::string requiredString(const Json& object, const char* key,
                               const std::string& place) const {
        if (!object.is_object()) fail(place, "must be an object");
        if (!object.contains(key)) fail(place, std::string("\"") + key + "\" is missing");
        return string(object, key, "", place);
    }

    // "RRGGBBAA" (or "RRGGBB"), as 0–1 floats.
    Color4F color(const Json& object, const char* key, const std::string& place) const {
        std::string text = string(object, key, "FFFFFFFF", place);
        if (text.size() == 6) text += "FF";
        float channels[4];
        if (text.size() != 8) fail(place, "colour \"" + text + "\" is not RRGGBBAA");
        for (int i = 0; i < 4; ++i) {
            int value = 0;
            for (int j = 0; j < 2; ++j) {
                char c = text[size_t(i * 2 + j)];
                int digit = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : -1;
                if (digit < 0) fail(place, "colour \"" + text + "\" is not RRGGBBAA");
                value = value * 16 + digit;
            }
            channels[i] = float(value) / 255.0f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    // ---------------------------------------------------------------- bones, slots, skins

    void readBones(const Json& root, SkeletonData& data) const {
        for (const Json& entry : array(root, "bones", "the file")) {
            std::string name = requiredString(entry, "name", "a bone");
            std::string place = "bone \"" + name + "\"";
            BoneData bone;
            bone.name = name;
            if (entry.contains("parent")) {
                std::string parent = string(entry, "parent", "", place);
                auto found = data.boneIndex_.find(parent);
                if (found == data.boneIndex_.end())
                    fail(place, "parent \"" + parent + "\" is not defined before it");
                bone.parent = found->second;
            } else if (!data.bones_.empty()) {
                fail(place, "only the first bone may have no parent");
            }
            bone.length = number(entry, "length", 0, place) * scale_;
            bone.x = number(entry, "x", 0, place) * scale_;
            bone.y = number(entry, "y", 0, place) * scale_;
            bone.rotation = number(entry, "rotation", 0, place);
            bone.scaleX = number(entry, "scaleX", 1, place);
            bone.scaleY = number(entry, "scaleY", 1, place);
            bone.shearX = number(entry, "shearX", 0, place);
            bone.shearY = number(entry, "shearY", 0, place);
            std::string transform = string(entry, "transform", "normal", place);
            if (transform != "normal") fail(place, "transform \"" + transform + "\" is not supported");
            if (!data.boneIndex_.emplace(name, int(data.bones_.size())).second)
                fail(place, "defined twice");
            data.bones_.push_back(std::move(bone));
        }
        if (data.bones_.empty()) fail("the file", "has no bones");
    }

    void readSlots(const Json& root, SkeletonData& data) {
        for (const Json& entry : array(root, "slots", "the file")) {
            std::string name = requiredString(entry, "name", "a slot");
            std::string place = "slot \"" + name + "\"";
            SlotData slot;
            slot.name = name;
            std::string bone = requiredString(entry, "bone", place);
            auto found = data.boneIndex_.find(bone);
            if (found == data.boneIndex_.end()) fail(place, "no bone \"" + bone + "\"");
            slot.bone = found->second;
            slot.color = color(entry, "color", place);
            std::string blend = string(entry, "blend", "normal", place);
            if (blend == "additive") slot.blend = BlendFunc::additive();
            else if (blend == "multiply") slot.blend = {0x0306, 0x0303};  // DST_COLOR, 1 - SRC_ALPHA
            else if (blend == "screen") slot.blend = {1, 0x0301};          // ONE, 1 - SRC_COLOR
            else if (blend != "normal") fail(place, "blend \"" + blend + "\" is not supported");
            if (!slotIndex_.emplace(name, int(data.slots_.size())).second)
                fail(place, "defined twice");
            auto attachment = entry.find("attachment");
            setupAttachments_.push_back(
                attachment != entry.end() && !attachment->is_null() ? string(entry, "attachment", "", place) : "");
            data.slots_.push_back(std::move(slot));
        }
    }

    void readSkins(const Json& root, SkeletonData& data) const {
        const Json* skin = nullptr;
        if (auto skins = root.find("skins"); skins != root.end()) {
            if (skins->is_array()) {  // 3.8: [{ "name": ..., "attachments": ... }]
                for (const Json& entry : *skins) {
                    if (entry.is_object() && entry.value("name", Json()) == "default") {
                        skin = &object(entry, "attachments", "skin \"default\"");
                        break;
                    }
                }
            } else if (skins->is_object()) {  // older exports: { "default": { slot: ... } }
                if (skins->contains("default")) skin = &object(*skins, "default", "skins");
            } else {
                fail("the file", "\"skins\" must be an array");
            }
        }
        if (skin) {
            for (const auto& [slotName, attachments] : skin->items()) {
                auto slot = slotIndex_.find(slotName);
                std::string place = "skin \"default\", slot \"" + slotName + "\"";
                if (slot == slotIndex_.end()) fail(place, "no such slot");
                if (!attachments.is_object()) fail(place, "must be an object");
                for (const auto& [name, attachment] : attachments.items())
                    readAttachment(data.slots_[size_t(slot->second)], name, attachment, place);
            }
        }
        for (size_t i = 0; i < data.slots_.size(); ++i) {
            const std::string& name = setupAttachments_[i];
            if (name.empty()) continue;
            SlotData& slot = data.slots_[i];
            slot.attachment = slot.findAttachment(name);
            if (slot.attachment < 0)
                fail("slot \"" + slot.name + "\"", "attachment \"" + name + "\" is not in the default skin");
        }
    }

    void readAttachment(SlotData& slot, const std::string& name, const Json& entry,
                        const std::string& slotPlace) const {
        std::string place = slotPlace + ", attachment \"" + name + "\"";
        if (!entry.is_object()) fail(place, "must be an object");
        std::string type = string(entry, "type", "region", place);
        // Shapes for hit tests and points do not draw; anything else that draws we cannot.
        if (type == "boundingbox" || type == "point" || type == "path") return;
        if (type != "region") fail(place, "attachment type \"" + type + "\" is not supported");
        std::string path = string(entry, "path", string(entry, "name", name, place), place);
        const AtlasRegion* region = atlas_.findRegion(path);
        if (!region) fail(place, "region \"" + path + "\" is not in the atlas");
        const AtlasPage& page = atlas_.pages()[size_t(region->page)];
        if (page.width <= 0 || page.height <= 0)
            fail(place, "the size of atlas page \"" + page.image + "\" is unknown");

        RegionAttachment attachment;
        attachment.name = name;
        attachment.page = region->page;
        attachment.color = color(entry, "color", place);
        float width = number(entry, "width", float(region->originalWidth), place) * scale_;
        float height = number(entry, "height", float(region->originalHeight), place) * scale_;
        float x = number(entry, "x", 0, place) * scale_;
        float y = number(entry, "y", 0, place) * scale_;
        float rotation = number(entry, "rotation", 0, place);
        float scaleX = number(entry, "scaleX", 1, place);
        float scaleY = number(entry, "scaleY", 1, place);

        // The quad covers the kept part of the picture inside its untrimmed rectangle.
        float unitX = width / float(region->originalWidth);
        float unitY = height / float(region->originalHeight);
        float left = -width / 2 + float(region->offsetX) * unitX;
        float bottom = -height / 2 + float(region->offsetY) * unitY;
        float right = left + float(region->width) * unitX;
        float top = bottom + float(region->height) * unitY;
        float radians = degreesToRadians(rotation);
        float cosine = std::cos(radians), sine = std::sin(radians);
        const Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (int i = 0; i < 4; ++i) {
            float px = local[i].x * scaleX, py = local[i].y * scaleY;
            attachment.corners[i] = {x + cosine * px - sine * py, y + sine * px + cosine * py};
        }

        // Picture fractions (s across, t down) of the corners, placed in the page.
        const float s[4] = {0, 1, 1, 0}, t[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            float px, py;
            if (region->rotated) {  // turned clockwise: the picture's left edge lies along the top
                px = float(region->x) + (1 - t[i]) * float(region->height);
                py = float(region->y) + s[i] * float(region->width);
            } else {
                px = float(region->x) + s[i] * float(region->width);
                py = float(region->y) + t[i] * float(region->height);
            }
            attachment.uvs[i] = {px / float(page.width), py / float(page.height)};
        }
        slot.attachments.push_back(std::move(attachment));
    }

    // ---------------------------------------------------------------- animations

    void readAnimations(const Json& root, SkeletonData& data) const {
        for (const auto& [name, entry] : object(root, "animations", "the file").items()) {
            std::string place = "animation \"" + name + "\"";
            if (!entry.is_object()) fail(place, "must be an object");
            Animation animation;
            animation.name = name;
            for (const auto& [section, content] : entry.items()) {
                if (section == "bones") readBoneTimelines(content, place, data, animation);
                else if (section == "slots") readSlotTimelines(content, place, data, animation);
                else if (section == "events" || section == "drawOrder" || section == "draworder")
                    noteKeyTimes(content, place + ", " + section, animation);
                else if (section == "deform" || section == "ik" || section == "transform" ||
                         section == "path" || section == "paths")
                    fail(place, "\"" + section + "\" timelines are not supported");
            }
            data.animationIndex_.emplace(name, int(data.animations_.size()));
            data.animations_.push_back(std::move(animation));
        }
    }

    void readBoneTimelines(const Json& bones, const std::string& animationPlace,
                           const SkeletonData& data, Animation& animation) const {
        if (!bones.is_object()) fail(animationPlace, "\"bones\" must be an object");
        for (const auto& [boneName, timelines] : bones.items()) {
            std::string place = animationPlace + ", bone \"" + boneName + "\"";
            auto bone = data.boneIndex_.find(boneName);
            if (bone == data.boneIndex_.end()) fail(place, "no such bone");
            if (!timelines.is_object()) fail(place, "must be an object");
            for (const auto& [kind, keys] : timelines.items()) {
                Timeline timeline;
                timeline.target = bone->second;
                const char* first = "x";
                const char* second = "y";
                float fallback = 0, unit = 1;
                if (kind == "rotate") {
                    timeline.kind = Timeline::Kind::Rotate;
                    first = "angle";
                    second = nullptr;
                } else if (kind == "translate") {
                    timeline.kind = Timeline::Kind::Translate;
                    unit = scale_;
                } else if (kind == "scale") {
                    timeline.kind = Timeline::Kind::Scale;
                    fallback = 1;
                } else if (kind == "shear") {
                    timeline.kind = Timeline::Kind::Shear;
                } else {
                    fail(place, "\"" + kind + "\" timelines are not supported");
                }
                readKeys(keys, place + ", " + kind, animation, timeline, [&](const Json& key, Timeline::Key& out, const std::string& keyPlace) {
                    out.value[0] = number(key, first, fallback, keyPlace) * unit;
                    if (second) out.value[1] = number(key, second, fallback, keyPlace) * unit;
                });
                animation.timelines.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(const Json& slots, const std::string& animationPlace,
                           const SkeletonData& data, Animation& animation) const {
        if (!slots.is_object()) fail(animationPlace, "\"slots\" must be an object");
        for (const auto& [slotName, timelines] : slots.items()) {
            std::string place = animationPlace + ", slot \"" + slotName + "\"";
            auto found = slotIndex_.find(slotName);
            if (found == slotIndex_.end()) fail(place, "no such slot");
            const SlotData& slot = data.slots_[size_t(found->second)];
            if (!timelines.is_object()) fail(place, "must be an object");
            for (const auto& [kind, keys] : timelines.items()) {
                Timeline timeline;
                timeline.target = found->second;
                std::string timelinePlace = place + ", " + kind;
                if (kind == "attachment") {
                    timeline.kind = Timeline::Kind::Attachment;
                    readKeys(keys, timelinePlace, animation, timeline, [&](const Json& key, Timeline::Key& out, const std::string& keyPlace) {
                        auto name = key.find("name");
                        int index = -1;
                        if (name != key.end() && !name->is_null()) {
                            std::string attachment = string(key, "name", "", keyPlace);
                            index = slot.findAttachment(attachment);
                            if (index < 0) fail(keyPlace, "attachment \"" + attachment + "\" is not in the default skin");
                        }
                        out.value[0] = float(index);
                    });
                } else if (kind == "color") {
                    timeline.kind = Timeline::Kind::Color;
                    readKeys(keys, timelinePlace, animation, timeline, [&](const Json& key, Timeline::Key& out, const std::string& keyPlace) {
                        Color4F c = color(key, "color", keyPlace);
                        out.value[0] = c.r;
                        out.value[1] = c.g;
                        out.value[2] = c.b;
                        out.value[3] = c.a;
                    });
                } else {
                    fail(place, "\"" + kind + "\" timelines are not supported");
                }
                animation.timelines.push_back(std::move(timeline));
            }
        }
    }

    template <class ReadValue>
    void readKeys(const Json& keys, const std::string& place, Animation& animation,
                  Timeline& timeline, ReadValue readValue) const {
        if (!keys.is_array()) fail(place, "must be an array of keys");
        float last = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            std::string keyPlace = place + " key " + std::to_string(i);
            if (!key.is_object()) fail(keyPlace, "must be an object");
            Timeline::Key out;
            out.time = number(key, "time", 0, keyPlace);
            if (out.time < 0) fail(keyPlace, "time is negative");
            if (i > 0 && out.time < last) fail(keyPlace, "keys are not sorted by time");
            last = out.time;
            readValue(key, out, keyPlace);
            out.curve = curve(key, keyPlace);
            animation.duration = std::max(animation.duration, out.time);
            timeline.keys.push_back(out);
        }
    }

    Curve curve(const Json& key, const std::string& place) const {
        Curve result;
        auto found = key.find("curve");
        if (found == key.end()) return result;
        if (found->is_string()) {
            const std::string& kind = found->get_ref<const std::string&>();
            if (kind == "stepped") result.kind = Curve::Kind::Stepped;
            else if (kind != "linear") fail(place, "curve \"" + kind + "\" is not supported");
            return result;
        }
        result.kind = Curve::Kind::Bezier;
        if (found->is_array()) {  // older exports: [c1, c2, c3, c4]
            if (found->size() != 4) fail(place, "a curve array needs four numbers");
            result.c1 = toNumber((*found)[0], "curve", place);
            result.c2 = toNumber((*found)[1], "curve", place);
            result.c3 = toNumber((*found)[2], "curve", place);
            result.c4 = toNumber((*found)[3], "curve", place);
        } else {
            result.c1 = number(key, "curve", 0, place);
            result.c2 = number(key, "c2", 0, place);
            result.c3 = number(key, "c3", 1, place);
            result.c4 = number(key, "c4", 1, place);
        }
        // Time must not run backwards along the curve; the editors keep these within 0..1.
        result.c1 = std::clamp(result.c1, 0.0f, 1.0f);
        result.c3 = std::clamp(result.c3, 0.0f, 1.0f);
        return result;
    }

    // Event and draw-order keys are not played, but they count towards the duration.
    void noteKeyTimes(const Json& keys, const std::string& place, Animation& animation) const {
        if (!keys.is_array()) fail(place, "must be an array of keys");
        for (const Json& key : keys) {
            if (!key.is_object()) fail(place, "keys must be objects");
            animation.duration = std::max(animation.duration, number(key, "time", 0, place));
        }
    }

    const std::string& fileName_;
    const Atlas& atlas_;
    float scale_;
    std::unordered_map<std::string, int> slotIndex_;
    std::vector<std::string> setupAttachments_;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json,
                                                        const std::string& fileName,
                                                        const Atlas& atlas, float scale) {
    if (!std::isfinite(scale))
        throw SkeletonLoadError(stringf("skeleton %s: the scale is not a number", fileName.c_str()));
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& error) {
        throw SkeletonLoadError(stringf("skeleton %s: not valid JSON (%s)", fileName.c_str(), error.what()));
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        SkeletonJsonReader(fileName, atlas, scale).read(root, *data);
    } catch (const Json::exception& error) {
        throw SkeletonLoadError(stringf("skeleton %s: %s", fileName.c_str(), error.what()));
    }
    return data;
}

int SkeletonData::findAnimation(const std::string& name) const {
    auto found = animationIndex_.find(name);
    return found == animationIndex_.end() ? -1 : found->second;
}

int SkeletonData::findBone(const std::string& name) const {
    auto found = boneIndex_.find(name);
    return found == boneIndex_.end() ? -1 : found->second;
}

int SlotData::findAttachment(const std::string& attachmentName) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return int(i);
    return -1;
}

float Curve::apply(float fraction) const {
    if (kind == Kind::Stepped) return 0;
    if (kind == Kind::Linear) return fraction;
    // Find the curve parameter whose x is the time fraction, then take its y.
    auto bezier = [](float s, float p1, float p2) {
        float r = 1 - s;
        return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
    };
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        float middle = (low + high) / 2;
        if (bezier(middle, c1, c3) < fraction) low = middle;
        else high = middle;
    }
    return bezier((low + high) / 2, c2, c4);
}

}  // namespace engine
