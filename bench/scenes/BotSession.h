#pragma once
// The scripted session, played by the solver bots as a child would: one whole journey (C in
// world 1... whatever letter the map offers), free play in each activity for a while, and the
// expert tracing run from A to Z. Every frame goes through the rig, which records its cost.

#include <functional>
#include <string>

#include "bench/scenes/SceneRig.h"

namespace bench {

struct SessionLength {
    double freePlaySeconds = 300;  // in each activity
    bool expertTracing = true;     // the whole alphabet
};

// Plays the session from the splash; `progress` hears each part as it starts. Returns the
// parts that did not go as planned (empty when all did).
std::string playBotSession(SceneRig& rig, const SessionLength& length,
                           const std::function<void(const std::string&)>& progress);

}  // namespace bench
