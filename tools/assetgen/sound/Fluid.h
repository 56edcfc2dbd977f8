#pragma once
// Rendering our MIDI files to audio with fluidsynth and a General MIDI soundfont.

#include <filesystem>

#include "ProcessRunner.h"

namespace assetgen::sound {

// FluidR3_GM (MIT), or the system's default GM soundfont; empty when none is installed.
std::filesystem::path soundFont();

// 44.1 kHz stereo WAV of the whole MIDI file, reverb tail included.
Argv renderMidi(const std::filesystem::path& midi, const std::filesystem::path& wav);

}  // namespace assetgen::sound
