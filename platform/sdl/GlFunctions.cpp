#include "platform/sdl/GlFunctions.h"

#include "platform/sdl/SdlInclude.h"

#include "engine/core/Log.h"

namespace desktop {

GlFunctions gl;

bool loadGlFunctions() {
#define LP_GL_LOAD(type, name)                                           \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!gl.name) {                                                      \
        engine::warn("the OpenGL ES context has no gl" #name);           \
        return false;                                                    \
    }
    LP_GL_FUNCTIONS(LP_GL_LOAD)
#undef LP_GL_LOAD
    return true;
}

}  // namespace desktop
