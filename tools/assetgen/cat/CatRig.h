#pragma once
// The cat's skeleton file: bones placed at the parts' anchors, slots in draw order, the skin
// of region attachments, and the animations.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CatParts.h"

namespace assetgen::cat {

// Every animation the game plays, with the length (s) it is made to.
struct AnimationLength {
    const char* name;
    double seconds;
    bool loops;
};
const std::vector<AnimationLength>& catAnimationLengths();

nlohmann::json catSkeleton(const std::vector<CatPart>& parts);

// Gives every animation a key for each bone timeline and swapped slot that any animation
// uses, so that each one sets the whole pose it shows.
void keyEveryMovedPart(nlohmann::json& animations, const nlohmann::json& slots);

// The animations (CatAnimations.cpp: idles, walk, jumps; CatReactions.cpp: the reactions and
// the graduation).
nlohmann::json catAnimations();
void addReactions(nlohmann::json& animations);

}  // namespace assetgen::cat
