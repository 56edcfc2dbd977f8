#pragma once
// The game's voice: espeak-ng with our own voice variants (a warm, high, lively speaking voice
// and a steady singing voice), plus the sox and lame steps every voice clip goes through.

#include <filesystem>
#include <string>

#include "ProcessRunner.h"

namespace assetgen::sound {

// How a line is said; each style is a speaking rate, a pitch and a loudness.
enum class SpeechStyle { kSay, kPrompt, kCheer, kGentle, kWord, kQuestion, kLetter };

bool parseSpeechStyle(const std::string& name, SpeechStyle& style);

class Voice {
  public:
    // Builds an espeak-ng data directory under workDir that holds our variants next to the
    // installed languages (symbolic links, nothing copied). False if espeak-ng is missing.
    bool prepare(const std::filesystem::path& workDir);

    Argv speak(const std::string& text, SpeechStyle style, const std::filesystem::path& wav) const;
    // Sings `text` on one steady pitch; espeakPitch 0..99 picks the note (see pitchForHz).
    Argv sing(const std::string& text, int espeakPitch, const std::filesystem::path& wav) const;
    // The espeak pitch setting whose steady note lies just at or below `hz`.
    static int pitchForHz(double hz);

    // Version of the variants, part of every voice job's recipe.
    std::string tag() const { return tag_; }

  private:
    std::filesystem::path dataRoot_;
    std::string tag_;
};

// Cuts leading and trailing silence (and rumble below 70 Hz), at the given rate.
Argv trimTight(const std::filesystem::path& in, const std::filesystem::path& out, int rate);
// MP3 at lame's VBR quality (lower is better; 5 for speech, 4 for music).
Argv encodeMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3, int quality);

double styleGainDb(SpeechStyle style);

}  // namespace assetgen::sound
