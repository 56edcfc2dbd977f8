// Mesa keeps a few allocations for the life of the process, inside its drivers. SDL unloads
// the drivers before the leak check runs, which leaves those allocations without a module to
// suppress them by; keeping the drivers loaded lets the check name them, and ignore them while
// it still catches leaks of ours.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace {

struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        // Mesa's software rasteriser without worker threads: the leak check stops every thread
        // of the process, and a driver thread winding down at exit can crash it.
        setenv("LP_NUM_THREADS", "0", 0);
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2",
                                    "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} keepGlDriversLoaded;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLESv2.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libdrm\n"
           "leak:libgbm\n";
}
