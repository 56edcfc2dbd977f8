#pragma once
// Pictures are drawn for 2048 × 1536; a picture's size in points is its pixel size divided
// by the content scale factor (2048/480 by default). The director sets it at start-up.

namespace engine {

constexpr float kDefaultContentScale = 2048.0f / 480.0f;

float contentScaleFactor();
void setContentScaleFactor(float scale);

}  // namespace engine
