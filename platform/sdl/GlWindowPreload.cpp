/*
 * Opens libEGL on a worker thread and initialises a surfaceless Mesa display there, through
 * functions looked up at run time. The constructor returns at once; the destructor joins the
 * worker before it reads the library and display handles, so the two threads never use them
 * together. Each missing piece ends the worker early, leaving the handles set so far for the
 * destructor to release.
 */
#include "platform/sdl/GlWindowPreload.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstring>

namespace desktop {

namespace {

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// Matches whole names only: a hit must be bounded by a space or an end of the list, so a name that
// merely begins a longer one is passed over.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
    thread_ = std::thread([this] {
        // The same library SDL opens for the window; its driver is shared by every display.
        library_ = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        auto queryString = symbol<PFNEGLQUERYSTRINGPROC>(library_, "eglQueryString");
        auto procAddress = symbol<PFNEGLGETPROCADDRESSPROC>(library_, "eglGetProcAddress");
        auto initialize = symbol<PFNEGLINITIALIZEPROC>(library_, "eglInitialize");
        auto releaseThread = symbol<PFNEGLRELEASETHREADPROC>(library_, "eglReleaseThread");
        if (!queryString || !procAddress || !initialize || !releaseThread) return;
        // A display without surfaces needs no connection to the screen.
        if (!hasExtension(queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                          "EGL_MESA_platform_surfaceless"))
            return;
        // Extension functions need not be exported by the library, so this one comes from
        // eglGetProcAddress, not dlsym.
        auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            procAddress("eglGetPlatformDisplayEXT"));
        if (!platformDisplay) return;
        EGLDisplay display =
            platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && initialize(display, nullptr, nullptr)) display_ = display;
        releaseThread();
    });
}

GlDriverPreload::~GlDriverPreload() {
    if (thread_.joinable()) thread_.join();
    // The display goes before the library, whose code terminates it.
    if (display_)
        if (auto terminate = symbol<PFNEGLTERMINATEPROC>(library_, "eglTerminate"))
            terminate(display_);
    if (library_) dlclose(library_);
}

}  // namespace desktop
