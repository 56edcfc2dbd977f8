#include "platform/headless/Json.h"

#include <cstdio>
#include <cstdlib>

namespace headless {

double tidy(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

double tidy(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return std::strtod(text, nullptr);
}

nlohmann::json toJson(const engine::EventValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) return nullptr;
            else if constexpr (std::is_same_v<T, double>) return tidy(v);
            else return v;
        },
        value);
}

}  // namespace headless
