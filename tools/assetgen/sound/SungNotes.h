#pragma once
// Sung syllables: the letters and words of the alphabet song, each on its own note, made with
// the singing voice and tuned to the exact pitch (measured, then shifted by sox).

#include <filesystem>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "Voice.h"

namespace assetgen::sound {

struct SungNote {
    std::string id;      // file stem: "letter_1" .. "letter_26", "word_now", ...
    std::string text;    // what is sung
    int key = 60;        // MIDI note number
    int bendDownTo = 0;  // >0: glide to this MIDI note on the last third (the "you" of W)
};

double midiToHz(int key);

// Where a sung note's finished WAV (44.1 kHz mono, trimmed, in tune) is written.
std::filesystem::path sungWav(const std::filesystem::path& workDir, const std::string& id);

// One job per note; jobs for the same note made by different groups share the recipe key.
std::vector<Job> sungNoteJobs(const std::vector<SungNote>& notes, const Voice& voice,
                              const std::filesystem::path& workDir);

}  // namespace assetgen::sound
