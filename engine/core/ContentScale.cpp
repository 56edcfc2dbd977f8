#include "engine/core/ContentScale.h"

namespace engine {

namespace {
float currentScale = kDefaultContentScale;
}

float contentScaleFactor() { return currentScale; }
void setContentScaleFactor(float scale) {
    if (scale > 0) currentScale = scale;
}

}  // namespace engine
