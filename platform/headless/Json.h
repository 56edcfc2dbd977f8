#pragma once
// JSON helpers shared by the automation driver's answers, dumps and event lines.

#include <nlohmann/json.hpp>

#include "engine/core/Events.h"

namespace headless {

// A float as the shortest decimal that reads back as the same float (0.1f prints as 0.1).
double tidy(float value);
double tidy(double value);
nlohmann::json toJson(const engine::EventValue& value);

}  // namespace headless
