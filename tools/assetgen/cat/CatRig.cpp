#include "CatRig.h"

#include <map>
#include <set>
#include <stdexcept>

namespace assetgen::cat {

using nlohmann::json;

namespace {

// The soles of the feet stand this far below the skeleton's origin, so that the cat's
// position is its middle (its dust puffs appear 48 points below it at scale 0.15).
constexpr double kSoleY = -320;
constexpr double kLegPivotToSole = 81;  // in the leg picture: hip joint to the bottom of the foot
// Skeleton units per picture pixel: the parts are drawn a little larger than they are shown,
// so that the cat stands about 400 units (60 points at scale 0.15) from its soles to its ears.
constexpr double kUnit = 0.84;

struct Placement {
    std::map<std::string, const CatPart*> parts;

    const CatPart& part(const std::string& name) const {
        const auto it = parts.find(name);
        if (it == parts.end()) throw std::logic_error("no cat part " + name);
        return *it->second;
    }
    // An anchor of a part, in the space of that part's bone (units, y up).
    std::pair<double, double> anchor(const std::string& partName, const std::string& name) const {
        const CatPart& p = part(partName);
        const Point a = p.anchors.at(name);
        return {(a.x - p.pivot.x) * kUnit, (p.pivot.y - a.y) * kUnit};
    }
    json region(const std::string& partName, double scaleX = 1.0) const {
        const CatPart& p = part(partName);
        json r = {{"x", (p.width / 2.0 - p.pivot.x) * kUnit * scaleX},
                  {"y", (p.pivot.y - p.height / 2.0) * kUnit},
                  {"width", p.width * kUnit},
                  {"height", p.height * kUnit}};
        if (scaleX != 1.0) r["scaleX"] = scaleX;
        return r;
    }
};

json bone(const std::string& name, const std::string& parent, std::pair<double, double> at,
          double rotation = 0, double length = 0) {
    json b = {{"name", name}, {"parent", parent}, {"x", at.first}, {"y", at.second}};
    if (rotation != 0) b["rotation"] = rotation;
    if (length != 0) b["length"] = length;
    return b;
}

}  // namespace

const std::vector<AnimationLength>& catAnimationLengths() {
    static const std::vector<AnimationLength> lengths = {
        {"idle1", 2.0, true},
        {"idle2", 2.0, true},
        {"idle1_with_hat", 2.0, true},
        {"idle1_hand_on_side", 2.0, true},
        {"walk2", 0.65, true},
        {"jump2", 0.5, false},
        {"graduated_5-jump", 3.0, false},
        {"happy_jump", 0.6, true},
        {"head_shake", 1.0, false},
        {"idle1_happy1", 1.0, true},
        {"idle1_meow_with_hat", 1.0, false},
        {"idle1_meow_hand_on_side", 1.0, false},
    };
    return lengths;
}

json catSkeleton(const std::vector<CatPart>& parts) {
    Placement at;
    for (const auto& p : parts) at.parts[p.name] = &p;
    const auto legAnchor = at.anchor("body", "leg_left");
    const double hipY = kSoleY + kLegPivotToSole * kUnit - legAnchor.second;

    json bones = json::array();
    bones.push_back({{"name", "root"}});
    bones.push_back(bone("hip", "root", {0, hipY}));
    bones.push_back(bone("body", "hip", {0, 0}, 0, 140));
    bones.push_back(bone("head", "body", at.anchor("body", "head"), 0, 180));
    bones.push_back(bone("ear_left", "head", at.anchor("head", "ear_left"), 16));
    bones.push_back(bone("ear_right", "head", at.anchor("head", "ear_right"), -14));
    bones.push_back(bone("eye_left", "head", at.anchor("head", "eye_left")));
    bones.push_back(bone("eye_right", "head", at.anchor("head", "eye_right")));
    bones.push_back(bone("mouth", "head", at.anchor("head", "mouth")));
    bones.push_back(bone("hat", "head", at.anchor("head", "hat"), -14));
    bones.push_back(bone("cap", "head", at.anchor("head", "cap")));
    bones.push_back(bone("arm_left", "body", at.anchor("body", "arm_left"), -8, 75));
    bones.push_back(bone("arm_right", "body", at.anchor("body", "arm_right"), 8, 75));
    bones.push_back(bone("diploma", "arm_right", at.anchor("arm", "paw"), -8));
    bones.push_back(bone("tail", "body", at.anchor("body", "tail"), 0, 120));
    bones.push_back(bone("leg_left", "hip", legAnchor, 0, 70));
    bones.push_back(bone("leg_right", "hip", at.anchor("body", "leg_right"), 0, 70));

    // Draw order, back to front; the far limbs are a shade darker.
    const char* far = "ECE4DCFF";
    const json slots = json::array({
        {{"name", "tail"}, {"bone", "tail"}, {"attachment", "tail"}},
        {{"name", "leg_left"}, {"bone", "leg_left"}, {"attachment", "leg"}, {"color", far}},
        {{"name", "leg_right"}, {"bone", "leg_right"}, {"attachment", "leg"}},
        {{"name", "ear_left"}, {"bone", "ear_left"}, {"attachment", "ear"}, {"color", far}},
        {{"name", "ear_right"}, {"bone", "ear_right"}, {"attachment", "ear"}},
        {{"name", "body"}, {"bone", "body"}, {"attachment", "body"}},
        {{"name", "arm_left"}, {"bone", "arm_left"}, {"attachment", "arm"}, {"color", far}},
        {{"name", "head"}, {"bone", "head"}, {"attachment", "head"}},
        {{"name", "eye_left"}, {"bone", "eye_left"}, {"attachment", "eye_open"}},
        {{"name", "eye_right"}, {"bone", "eye_right"}, {"attachment", "eye_open"}},
        {{"name", "mouth"}, {"bone", "mouth"}, {"attachment", "mouth_closed"}},
        {{"name", "hat"}, {"bone", "hat"}},
        {{"name", "cap"}, {"bone", "cap"}},
        {{"name", "diploma"}, {"bone", "diploma"}},
        {{"name", "arm_right"}, {"bone", "arm_right"}, {"attachment", "arm"}},
    });

    // The far eye is a little narrower: the face is turned towards the right.
    auto eyes = [&](double squeeze) {
        return json{{"eye_open", at.region("eye_open", squeeze)},
                    {"eye_blink", at.region("eye_blink", squeeze)},
                    {"eye_happy", at.region("eye_happy", squeeze)}};
    };
    const json attachments = {
        {"tail", {{"tail", at.region("tail")}}},
        {"leg_left", {{"leg", at.region("leg")}}},
        {"leg_right", {{"leg", at.region("leg")}}},
        {"ear_left", {{"ear", at.region("ear")}}},
        {"ear_right", {{"ear", at.region("ear")}}},
        {"body", {{"body", at.region("body")}}},
        {"arm_left", {{"arm", at.region("arm")}}},
        {"head", {{"head", at.region("head")}}},
        {"eye_left", eyes(0.88)},
        {"eye_right", eyes(1.0)},
        {"mouth",
         {{"mouth_closed", at.region("mouth_closed")}, {"mouth_open", at.region("mouth_open")}}},
        {"hat", {{"hat_party", at.region("hat_party")}}},
        {"cap", {{"cap", at.region("cap")}}},
        {"diploma", {{"diploma", at.region("diploma")}}},
        {"arm_right", {{"arm", at.region("arm")}, {"arm_bent", at.region("arm_bent")}}},
    };

    json animations = catAnimations();
    keyEveryMovedPart(animations, slots);
    return {{"skeleton", {{"spine", "3.8.99"}, {"width", 300}, {"height", 430}, {"images", "./"}}},
            {"bones", bones},
            {"slots", slots},
            {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
            {"animations", animations}};
}

void keyEveryMovedPart(json& animations, const json& slots) {
    // Scenes switch idles and walks on one track without resetting the pose, and a track
    // keeps whatever it does not key. So every animation keys every bone timeline and slot
    // that any animation moves, with the setup value where it leaves it alone: no hat, arm
    // or hip offset is left over from the animation before.
    std::map<std::string, std::set<std::string>> boneTimelines;
    std::set<std::string> swappedSlots;
    for (const auto& [name, animation] : animations.items()) {
        if (animation.contains("bones"))
            for (const auto& [bone, timelines] : animation["bones"].items())
                for (const auto& [kind, keys] : timelines.items()) boneTimelines[bone].insert(kind);
        if (animation.contains("slots"))
            for (const auto& [slot, timelines] : animation["slots"].items())
                if (timelines.contains("attachment")) swappedSlots.insert(slot);
    }
    std::map<std::string, json> setupAttachment;
    for (const auto& slot : slots)
        setupAttachment[slot["name"].get<std::string>()] = slot.value("attachment", json());
    const std::map<std::string, json> neutral = {
        {"rotate", {{"angle", 0}}}, {"translate", {{"x", 0}, {"y", 0}}}, {"scale", {{"x", 1}, {"y", 1}}},
        {"shear", {{"x", 0}, {"y", 0}}}};
    for (auto& [name, animation] : animations.items()) {
        for (const auto& [bone, kinds] : boneTimelines)
            for (const auto& kind : kinds) {
                auto& timeline = animation["bones"][bone][kind];
                if (timeline.is_null()) timeline = json::array({neutral.at(kind)});
            }
        for (const auto& slot : swappedSlots) {
            auto& timeline = animation["slots"][slot]["attachment"];
            if (timeline.is_null()) timeline = json::array({{{"name", setupAttachment[slot]}}});
        }
    }
}

}  // namespace assetgen::cat
