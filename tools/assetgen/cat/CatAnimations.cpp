// The cat's idles, its walk and its jumps. Angles are degrees counter-clockwise: a positive
// turn swings a hanging arm or leg forward (to the right, where the cat looks), lifts the
// right arm and lowers the left one.

#include "CatAnimationBuilder.h"
#include "CatRig.h"

namespace assetgen::cat {

using nlohmann::json;

namespace {

// Breathing, a swaying tail, an ear twitch and a blink: the base of every idle (2 s loop).
AnimationBuilder idleBase(bool swayRightArm = true) {
    AnimationBuilder a;
    a.scale("body", {{0, 1, 1}, {1.0, 1.015, 1.03}, {2.0, 1, 1}})
        .rotate("head", {{0, 0}, {1.0, 2.5}, {2.0, 0}})
        .translate("head", {{0, 0, 0}, {1.0, 0, 3}, {2.0, 0, 0}})
        .rotate("tail", {{0, 0}, {0.5, 7}, {1.5, -5}, {2.0, 0}})
        .rotate("arm_left", {{0, 0}, {1.0, -3}, {2.0, 0}})
        .rotate("ear_right", {{0, 0}, {1.2, 0, Ease::kLinear}, {1.27, -12}, {1.4, 0}, {2.0, 0}})
        .eyes({{0, "eye_open"}, {1.5, "eye_blink"}, {1.62, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}});
    if (swayRightArm) a.rotate("arm_right", {{0, 0}, {1.0, 3}, {2.0, 0}});
    return a;
}

json idle2() {
    // Looking around: the face turns right, then left, with a blink in between.
    AnimationBuilder a;
    a.scale("body", {{0, 1, 1}, {1.0, 1.015, 1.03}, {2.0, 1, 1}})
        .rotate("head", {{0, 0}, {0.4, -5}, {1.0, -5}, {1.4, 5}, {1.8, 0}, {2.0, 0}})
        .translate("eye_left", {{0, 0, 0}, {0.4, 6, 0}, {1.0, 6, 0}, {1.4, -5, 1}, {1.8, 0, 0},
                                {2.0, 0, 0}})
        .translate("eye_right", {{0, 0, 0}, {0.4, 6, 0}, {1.0, 6, 0}, {1.4, -5, 1}, {1.8, 0, 0},
                                 {2.0, 0, 0}})
        .translate("mouth", {{0, 0, 0}, {0.4, 4, 0}, {1.0, 4, 0}, {1.4, -3, 0}, {1.8, 0, 0},
                             {2.0, 0, 0}})
        .rotate("tail", {{0, 0}, {0.6, 10}, {1.3, -8}, {2.0, 0}})
        .rotate("ear_left", {{0, 0}, {1.4, 0, Ease::kLinear}, {1.48, 10}, {1.6, 0}, {2.0, 0}})
        .eyes({{0, "eye_open"}, {0.9, "eye_blink"}, {1.02, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}});
    return a.json();
}

json idleWithHat() {
    AnimationBuilder a = idleBase();
    a.show("hat", {{0, "hat_party"}});
    return a.json();
}

json idleHandOnSide() {
    // Paw on the hip, a proud little head tilt and a tapping foot.
    AnimationBuilder a = idleBase(false);
    a.show("arm_right", {{0, "arm_bent"}})
        .rotate("head", {{0, 3}, {1.0, 5.5}, {2.0, 3}})
        .rotate("leg_right", {{0, 0}, {0.7, 0, Ease::kLinear}, {0.8, 7}, {0.9, 0, Ease::kLinear},
                              {1.0, 7}, {1.1, 0}, {2.0, 0}});
    return a.json();
}

json walk() {
    // One stride, both feet, in 0.65 s. Each leg swings back on the ground and forward in
    // the air; the hips dip when a foot lands so that the standing foot stays on the ground.
    constexpr double q = 0.65 / 4;
    AnimationBuilder a;
    a.translate("hip", {{0, 0, -6}, {q, 0, 2}, {2 * q, 0, -6}, {3 * q, 0, 2}, {4 * q, 0, -6}})
        .rotate("leg_left", {{0, 22}, {2 * q, -22}, {4 * q, 22}})
        .translate("leg_left", {{0, 0, 0}, {2 * q, 0, 0}, {3 * q, 0, 14}, {4 * q, 0, 0}})
        .rotate("leg_right", {{0, -22}, {2 * q, 22}, {4 * q, -22}})
        .translate("leg_right", {{0, 0, 0}, {q, 0, 14}, {2 * q, 0, 0}, {4 * q, 0, 0}})
        .rotate("arm_left", {{0, -14}, {2 * q, 14}, {4 * q, -14}})
        .rotate("arm_right", {{0, 14}, {2 * q, -14}, {4 * q, 14}})
        .rotate("body", {{0, 2}, {2 * q, -2}, {4 * q, 2}})
        .rotate("head", {{0, -2}, {2 * q, 2}, {4 * q, -2}})
        .rotate("tail", {{0, 6}, {2 * q, -6}, {4 * q, 6}})
        .rotate("ear_left", {{0, 0}, {q, 4}, {2 * q, 0}, {3 * q, 4}, {4 * q, 0}})
        .rotate("ear_right", {{0, 0}, {q, -4}, {2 * q, 0}, {3 * q, -4}, {4 * q, 0}})
        .eyes({{0, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}});
    return a.json();
}

json jump() {
    // Crouch, spring up with the arms high, tuck the feet over the letter, land. The scene
    // plays it at half speed over its 1 s jump.
    AnimationBuilder a;
    a.translate("hip", {{0, 0, 0}, {0.07, 0, -16}, {0.16, 0, 14}, {0.3, 0, 8}, {0.42, 0, 0},
                        {0.5, 0, 0}})
        .scale("body", {{0, 1, 1}, {0.07, 1.06, 0.9}, {0.16, 0.95, 1.08}, {0.3, 1, 1},
                        {0.42, 1.02, 0.97}, {0.5, 1, 1}})
        .rotate("arm_left", {{0, 0}, {0.07, -30}, {0.16, -150}, {0.3, -120}, {0.42, -40}, {0.5, 0}})
        .rotate("arm_right", {{0, 0}, {0.07, 30}, {0.16, 150}, {0.3, 120}, {0.42, 40}, {0.5, 0}})
        .rotate("leg_left", {{0, 0}, {0.07, 0}, {0.16, -18}, {0.3, 28}, {0.42, 0}, {0.5, 0}})
        .rotate("leg_right", {{0, 0}, {0.07, 0}, {0.16, -18}, {0.3, 28}, {0.42, 0}, {0.5, 0}})
        .rotate("tail", {{0, 0}, {0.16, -12}, {0.3, -18}, {0.5, 0}})
        .rotate("head", {{0, 0}, {0.07, -3}, {0.3, 5}, {0.5, 0}})
        .eyes({{0, "eye_open"}, {0.14, "eye_happy"}, {0.44, "eye_open"}})
        .show("mouth", {{0, "mouth_closed"}, {0.14, "mouth_open"}, {0.44, "mouth_closed"}});
    return a.json();
}

json happyJump() {
    // Hopping for joy with both arms up, 0.6 s a hop.
    AnimationBuilder a;
    a.translate("hip", {{0, 0, 0}, {0.06, 0, -12, Ease::kOut}, {0.3, 0, 70, Ease::kIn},
                        {0.54, 0, 0}, {0.6, 0, 0}})
        .scale("body", {{0, 1, 1}, {0.06, 1.08, 0.9}, {0.14, 0.95, 1.06}, {0.3, 1, 1},
                        {0.54, 1, 1, Ease::kLinear}, {0.57, 1.06, 0.92}, {0.6, 1, 1}})
        .rotate("arm_left", {{0, -140}, {0.3, -160}, {0.6, -140}})
        .rotate("arm_right", {{0, 140}, {0.3, 160}, {0.6, 140}})
        .rotate("leg_left", {{0, 0}, {0.08, 0}, {0.3, 24}, {0.52, 0}, {0.6, 0}})
        .rotate("leg_right", {{0, 0}, {0.08, 0}, {0.3, 24}, {0.52, 0}, {0.6, 0}})
        .rotate("tail", {{0, -10}, {0.3, -20}, {0.6, -10}})
        .rotate("head", {{0, 0}, {0.3, 4}, {0.6, 0}})
        .rotate("ear_left", {{0, 0}, {0.3, 8}, {0.6, 0}})
        .rotate("ear_right", {{0, 0}, {0.3, -8}, {0.6, 0}})
        .eyes({{0, "eye_happy"}})
        .show("mouth", {{0, "mouth_open"}});
    return a.json();
}

}  // namespace

json catAnimations() {
    json all = json::object();
    all["idle1"] = idleBase().json();
    all["idle2"] = idle2();
    all["idle1_with_hat"] = idleWithHat();
    all["idle1_hand_on_side"] = idleHandOnSide();
    all["walk2"] = walk();
    all["jump2"] = jump();
    all["happy_jump"] = happyJump();
    addReactions(all);
    return all;
}

}  // namespace assetgen::cat
