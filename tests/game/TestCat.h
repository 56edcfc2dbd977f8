#pragma once
// A small stand-in cat for tests: one 400 × 600 picture on one bone (60 × 90 points at the
// activities' scale 0.15) and every animation the game plays, each 1 s long. Written over the
// generated cat, so tests do not depend on how the real cat is drawn.

#include <string>

#include "tests/game/GameFixture.h"

namespace gametest {

inline constexpr const char* kCatAnimations[] = {
    "idle1",      "idle2",      "idle1_with_hat", "idle1_hand_on_side", "walk2",
    "jump2",      "graduated_5-jump", "happy_jump", "head_shake",     "idle1_happy1",
    "idle1_meow_with_hat", "idle1_meow_hand_on_side",
};

inline void writeTestCat(GameTest& test, float seconds = 1.0f) {
    std::string animations;
    for (const char* name : kCatAnimations) {
        if (!animations.empty()) animations += ",";
        animations += std::string("\"") + name +
                      "\":{\"bones\":{\"root\":{\"translate\":[{\"time\":0,\"x\":0,\"y\":0},"
                      "{\"time\":" + std::to_string(seconds) + ",\"x\":0,\"y\":10}]}}}";
    }
    test.writeResource(
        "res/cat.json",
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":"
        "{\"width\":400,\"height\":600}}}}],"
        "\"animations\":{" + animations + "}}");
    test.writeResource("res/cat.atlas",
                       "\ncat.png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\n"
                       "repeat: none\nbody\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n"
                       "  orig: 4, 4\n  offset: 0, 0\n  index: -1\n");
    test.writePicture("res/cat.png", 4, 4);
}

}  // namespace gametest
