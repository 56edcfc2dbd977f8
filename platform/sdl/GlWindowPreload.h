#pragma once
// Making the first window loads the graphics driver, which for the software renderer brings
// LLVM with it: most of the time from start to the first picture. A GlDriverPreload loads it
// on a thread of its own while the game sets itself up and SDL opens the display, so the
// window finds it loaded. Where it cannot (no EGL, no display without a surface), nothing
// happens and the window loads the driver itself as before.

#include <thread>

namespace desktop {

class GlDriverPreload {
  public:
    GlDriverPreload();  // starts loading
    // Waits for the loading to end and lets go of what it held; the driver stays loaded as
    // long as a window uses it. Destroy it once the window has its context.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  private:
    std::thread thread_;
    void* library_ = nullptr;  // libEGL, from dlopen
    void* display_ = nullptr;  // an EGL display without surfaces, initialised
};

}  // namespace desktop
