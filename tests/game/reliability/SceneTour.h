#pragma once
// Every scene of the game, and settings that a child could have reached it with: a journey
// station in world mode or a free-play game, a world, a letter, a sticker count.

#include <random>
#include <vector>

#include "engine/settings/Settings.h"
#include "game/app/Navigation.h"

namespace reliability {

// Each scene once, in the order of the game.
const std::vector<SceneId>& everyScene();

// Writes the keys with which `id` is opened in play, chosen with `random` (a world-mode station
// or free play where the scene has both).
void prepareVisit(engine::Settings& settings, SceneId id, std::mt19937& random);

}  // namespace reliability
