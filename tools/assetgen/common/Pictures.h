#pragma once
// A batch of pictures, each a name, a pixel size and a drawing function, rendered in parallel.

#include <functional>
#include <string>
#include <vector>

#include "Registry.h"
#include "common/Canvas.h"

namespace assetgen {

struct Picture {
    std::string name;  // relative to the asset root, e.g. "res/bt_back.png"
    int width = 0, height = 0;
    std::function<void(Canvas&)> draw;
};

// Draws and saves every picture under context.outDir, using context.jobs threads.
void renderPictures(const Context& context, const std::vector<Picture>& pictures);

}  // namespace assetgen
