/*
 * Turns each picture into one parallel job that creates its own canvas, draws and saves.
 */
#include "common/Pictures.h"

#include "common/Jobs.h"

namespace assetgen {

void renderPictures(const Context& context, const std::vector<Picture>& pictures) {
    parallelFor(context.jobs, pictures.size(), [&](size_t i) {
        const Picture& picture = pictures[i];
        Canvas canvas(picture.width, picture.height);
        // Draw functions can run at the same time, so they must not change shared state without a
        // lock.
        picture.draw(canvas);
        canvas.save(context.outDir / picture.name);
    });
}

}  // namespace assetgen
