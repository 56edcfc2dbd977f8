// The cat's reactions (a gentle head shake, a happy bounce, meows) and its graduation: the cap
// drops onto its head and it hops five times with its diploma held high.

#include "CatAnimationBuilder.h"
#include "CatRig.h"

namespace assetgen::cat {

using nlohmann::json;

namespace {

json headShake() {
    // "Not quite": eyes shut, ears low, a soft shrug. Never cross.
    AnimationBuilder a;
    a.rotate("head", {{0, 0}, {0.12, 11}, {0.28, -11}, {0.44, 9}, {0.6, -7}, {0.74, 3},
                      {0.86, 0}, {1.0, 0}})
        .rotate("body", {{0, 0}, {0.12, -2}, {0.28, 2}, {0.44, -2}, {0.6, 1}, {0.86, 0}, {1.0, 0}})
        .rotate("ear_left", {{0, 0}, {0.15, 14}, {0.8, 14}, {1.0, 0}})
        .rotate("ear_right", {{0, 0}, {0.15, -14}, {0.8, -14}, {1.0, 0}})
        .rotate("arm_left", {{0, 0}, {0.15, -28}, {0.8, -28}, {1.0, 0}})
        .rotate("arm_right", {{0, 0}, {0.15, 28}, {0.8, 28}, {1.0, 0}})
        .rotate("tail", {{0, 0}, {0.3, 8}, {1.0, 0}})
        .eyes({{0, "eye_open"}, {0.06, "eye_blink"}, {0.8, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}});
    return a.json();
}

json happyBounce() {
    // "Well done!": a bounce with both arms thrown up. Starts and ends standing, so that it
    // also loops.
    AnimationBuilder a;
    a.translate("hip", {{0, 0, 0}, {0.1, 0, -10, Ease::kOut}, {0.3, 0, 30, Ease::kIn},
                        {0.5, 0, 0}, {0.58, 0, -5}, {0.7, 0, 0}, {1.0, 0, 0}})
        .scale("body", {{0, 1, 1}, {0.1, 1.06, 0.92}, {0.25, 0.97, 1.05}, {0.5, 1, 1},
                        {0.58, 1.04, 0.95}, {0.7, 1, 1}, {1.0, 1, 1}})
        .rotate("arm_left", {{0, 0}, {0.15, -150}, {0.35, -135}, {0.55, -150}, {0.8, -150},
                             {1.0, 0}})
        .rotate("arm_right", {{0, 0}, {0.15, 150}, {0.35, 135}, {0.55, 150}, {0.8, 150},
                              {1.0, 0}})
        .rotate("head", {{0, 0}, {0.3, 6}, {0.6, -3}, {0.85, 0}, {1.0, 0}})
        .rotate("tail", {{0, 0}, {0.3, -14}, {0.7, 6}, {1.0, 0}})
        .eyes({{0, "eye_open"}, {0.08, "eye_happy"}, {0.9, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}, {0.08, "mouth_open"}, {0.9, "mouth_closed"}});
    return a.json();
}

json meow(bool withHat) {
    // Head up, eyes squeezed happily, mouth open: "meow!".
    AnimationBuilder a;
    a.rotate("head", {{0, 0}, {0.2, 9}, {0.65, 9}, {0.9, 0}, {1.0, 0}})
        .translate("head", {{0, 0, 0}, {0.2, 0, 6}, {0.65, 0, 6}, {0.9, 0, 0}, {1.0, 0, 0}})
        .scale("body", {{0, 1, 1}, {0.2, 0.98, 1.04}, {0.65, 0.98, 1.04}, {0.9, 1, 1}, {1.0, 1, 1}})
        .rotate("ear_left", {{0, 0}, {0.2, -6}, {0.7, -6}, {0.9, 0}, {1.0, 0}})
        .rotate("ear_right", {{0, 0}, {0.2, 6}, {0.7, 6}, {0.9, 0}, {1.0, 0}})
        .rotate("tail", {{0, 0}, {0.3, -12}, {0.7, 6}, {1.0, 0}})
        .rotate("arm_left", {{0, 0}, {0.2, -15}, {0.7, -15}, {0.9, 0}, {1.0, 0}})
        .eyes({{0, "eye_open"}, {0.18, "eye_happy"}, {0.72, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}, {0.18, "mouth_open"}, {0.7, "mouth_closed"}});
    if (withHat) {
        a.show("hat", {{0, "hat_party"}})
            .rotate("arm_right", {{0, 0}, {0.2, 15}, {0.7, 15}, {0.9, 0}, {1.0, 0}});
    } else {
        a.show("arm_right", {{0, "arm_bent"}});
    }
    return a.json();
}

json graduation() {
    // 0 - 0.9 s: the cap falls from high above, spinning a little, lands on the head with a
    // squash and a bounce while the cat looks up at it. 1 - 2.9 s: five hops of joy with the
    // diploma held high. Then it stays there, ready for its photo.
    constexpr double kFirstHop = 0.98, kHop = 0.38;
    AnimationBuilder a;
    a.show("cap", {{0, "cap"}})
        .show("diploma", {{0, "diploma"}})
        .translate("cap", {{0, 30, 560, Ease::kIn}, {0.65, 0, 0, Ease::kOut}, {0.74, 0, 22, Ease::kIn},
                           {0.84, 0, 0}, {3.0, 0, 0}})
        .rotate("cap", {{0, -25, Ease::kIn}, {0.65, 6}, {0.74, -4}, {0.84, 0}, {3.0, 0}})
        .translate("eye_left", {{0, 2, 8}, {0.6, 2, 8}, {0.7, 0, 0}, {3.0, 0, 0}})
        .translate("eye_right", {{0, 2, 8}, {0.6, 2, 8}, {0.7, 0, 0}, {3.0, 0, 0}})
        .scale("head", {{0, 1, 1}, {0.65, 1, 1, Ease::kLinear}, {0.7, 1.05, 0.93}, {0.8, 1, 1},
                        {3.0, 1, 1}})
        .eyes({{0, "eye_open"}, {0.7, "eye_happy"}})
        .show("mouth", {{0, "mouth_closed"}, {0.66, "mouth_open"}})
        // The diploma is held up in the right paw all along, level whatever the arm does.
        .rotate("arm_right", {{0, 130}, {kFirstHop + 0.19, 150}, {kFirstHop + 2 * kHop + 0.19, 150},
                              {kFirstHop + 4 * kHop + 0.19, 150}, {3.0, 130}})
        .rotate("diploma", {{0, -110}, {kFirstHop + 0.19, -130}, {kFirstHop + 2 * kHop + 0.19, -130},
                            {kFirstHop + 4 * kHop + 0.19, -130}, {3.0, -110}})
        .rotate("arm_left", {{0, 0}, {0.7, 0}, {kFirstHop, -150}, {3.0, -150}})
        .rotate("tail", {{0, 0}, {0.7, -10}, {3.0, -14}});

    // The hops: crouch, up, land with a squash.
    json hip = json::array(), body = json::array(), legs = json::array();
    auto at = [](double t, json v) {
        if (t > 0) v["time"] = t;
        return v;
    };
    hip.push_back(at(0, {{"x", 0}, {"y", 0}}));
    body.push_back(at(0, {{"x", 1}, {"y", 1}}));
    legs.push_back(at(0, {{"angle", 0}}));
    body.push_back(at(kFirstHop - 0.06, {{"x", 1}, {"y", 1}}));
    for (int hop = 0; hop < 5; ++hop) {
        const double s = kFirstHop + hop * kHop;
        hip.push_back(at(s, {{"x", 0}, {"y", 0}, {"curve", 0.25}, {"c2", 0.46}, {"c3", 0.45}, {"c4", 0.94}}));
        hip.push_back(at(s + kHop / 2, {{"x", 0}, {"y", 60}, {"curve", 0.55}, {"c2", 0.085}, {"c3", 0.68}, {"c4", 0.53}}));
        body.push_back(at(s, {{"x", 1.06}, {"y", 0.92}}));
        body.push_back(at(s + 0.08, {{"x", 0.97}, {"y", 1.05}}));
        body.push_back(at(s + kHop / 2, {{"x", 1}, {"y", 1}}));
        legs.push_back(at(s + 0.05, {{"angle", 0}}));
        legs.push_back(at(s + kHop / 2, {{"angle", 18}}));
        legs.push_back(at(s + kHop - 0.04, {{"angle", 0}}));
    }
    const double end = kFirstHop + 5 * kHop;
    hip.push_back(at(end, {{"x", 0}, {"y", 0}}));
    body.push_back(at(end, {{"x", 1.05}, {"y", 0.94}}));
    body.push_back(at(3.0, {{"x", 1}, {"y", 1}}));
    hip.push_back(at(3.0, {{"x", 0}, {"y", 0}}));
    legs.push_back(at(3.0, {{"angle", 0}}));

    json out = a.json();
    out["bones"]["hip"]["translate"] = hip;
    out["bones"]["body"]["scale"] = body;
    out["bones"]["leg_left"]["rotate"] = legs;
    out["bones"]["leg_right"]["rotate"] = legs;
    return out;
}

}  // namespace

void addReactions(json& animations) {
    animations["head_shake"] = headShake();
    animations["idle1_happy1"] = happyBounce();
    animations["idle1_meow_with_hat"] = meow(true);
    animations["idle1_meow_hand_on_side"] = meow(false);
    animations["graduated_5-jump"] = graduation();
}

}  // namespace assetgen::cat
