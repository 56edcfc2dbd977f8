#include "Fluid.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

fs::path soundFont() {
    for (const char* candidate :
         {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (fs::exists(candidate)) return candidate;
    }
    return {};
}

Argv renderMidi(const fs::path& midi, const fs::path& wav) {
    return {"fluidsynth", "-ni",   "-q", "-F",  wav.string(),
            "-r",         "44100", "-g", "0.6", soundFont().string(),
            midi.string()};
}

}  // namespace assetgen::sound
