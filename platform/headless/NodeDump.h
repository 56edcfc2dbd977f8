#pragma once
// The running scene's node tree as the automation driver's "dump" answers it.

#include <nlohmann/json.hpp>

#include "engine/director/Director.h"

namespace headless {

// {"ok":true,"scene":..,"visible":{..},"nodes":[..]} with every node in draw order.
nlohmann::json dumpScene(engine::Director& director);

}  // namespace headless
