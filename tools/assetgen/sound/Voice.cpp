#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

// Speaking voice: a bright, young-sounding woman's voice with a wide, lively pitch range, as
// grown-ups speak to small children; formants raised a little, no echo, breath or roughness.
constexpr const char* kSpeakingVariant =
    "name letterpaws\n"
    "gender female\n"
    "pitch 205 340\n"
    "formant 0 108 105 115\n"
    "formant 1 115 105 120\n"
    "formant 2 115 95 135\n"
    "formant 3 112 95 125\n"
    "formant 4 112 90 120\n"
    "formant 5 112 90 120\n"
    "intonation 1\n"
    "stressAdd 0 0 0 0 10 10 30 60\n"
    "consonants 110 110\n";

// Singing voice: the same timbre on a flat pitch, so that one pitch setting is one note.
constexpr const char* kSingingVariant =
    "name letterpaws_sing\n"
    "gender female\n"
    "pitch 240 242\n"
    "formant 0 108 105 115\n"
    "formant 1 115 105 120\n"
    "formant 2 115 95 135\n"
    "formant 3 112 95 125\n"
    "formant 4 112 90 120\n"
    "formant 5 112 90 120\n"
    "consonants 110 110\n";

struct StyleSettings {
    int rate;   // words a minute
    int pitch;  // espeak-ng 0..99 around the variant's base
    double peakDb;
};

StyleSettings settingsFor(SpeechStyle style) {
    switch (style) {
        case SpeechStyle::kSay:
            return {130, 50, -1};
        case SpeechStyle::kPrompt:
            return {148, 50, -1};
        case SpeechStyle::kCheer:
            return {135, 62, -1};
        case SpeechStyle::kGentle:
            return {126, 47, -3};
        case SpeechStyle::kWord:
            return {118, 52, -1};
        case SpeechStyle::kQuestion:
            return {118, 52, -1};
        case SpeechStyle::kLetter:
            return {115, 50, -1};
    }
    return {130, 50, -1};
}

fs::path installedDataDir(const fs::path& scratch) {
    // espeak-ng prints "... Data at: /usr/lib/x86_64-linux-gnu/espeak-ng-data".
    const std::string version = captureProgram({"espeak-ng", "--version"}, scratch);
    const auto at = version.find("Data at:");
    if (at == std::string::npos) return {};
    std::string path = version.substr(at + 8);
    while (!path.empty() && (path.front() == ' '))
        path.erase(path.begin());
    while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
        path.pop_back();
    return path;
}

}  // namespace

bool parseSpeechStyle(const std::string& name, SpeechStyle& style) {
    static const std::map<std::string, SpeechStyle> names = {
        {"say", SpeechStyle::kSay},      {"prompt", SpeechStyle::kPrompt},
        {"cheer", SpeechStyle::kCheer},  {"gentle", SpeechStyle::kGentle},
        {"word", SpeechStyle::kWord},    {"question", SpeechStyle::kQuestion},
        {"letter", SpeechStyle::kLetter}};
    const auto it = names.find(name);
    if (it == names.end()) return false;
    style = it->second;
    return true;
}

double styleGainDb(SpeechStyle style) {
    return settingsFor(style).peakDb;
}

bool Voice::prepare(const fs::path& workDir) {
    fs::create_directories(workDir);
    const fs::path installed = installedDataDir(workDir);
    if (installed.empty() || !fs::is_directory(installed)) {
        std::fprintf(stderr, "assetgen: warning: espeak-ng not found; no voices made\n");
        return false;
    }
    dataRoot_ = workDir / "espeak";
    const fs::path data = dataRoot_ / "espeak-ng-data";
    std::error_code ignored;
    fs::remove_all(dataRoot_, ignored);
    fs::create_directories(data / "voices" / "!v");
    for (const auto& entry : fs::directory_iterator(installed)) {
        if (entry.path().filename() == "voices") continue;
        fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    std::ofstream(data / "voices" / "!v" / "letterpaws") << kSpeakingVariant;
    std::ofstream(data / "voices" / "!v" / "letterpaws_sing") << kSingingVariant;
    tag_ = std::string(kSpeakingVariant) + kSingingVariant;
    return true;
}

Argv Voice::speak(const std::string& text, SpeechStyle style, const fs::path& wav) const {
    const StyleSettings s = settingsFor(style);
    return {"espeak-ng", "--path=" + dataRoot_.string(),
            "-v",        "en-us+letterpaws",
            "-s",        std::to_string(s.rate),
            "-p",        std::to_string(s.pitch),
            "-w",        wav.string(),
            text};
}

Argv Voice::sing(const std::string& text, int espeakPitch, const fs::path& wav) const {
    return {"espeak-ng", "--path=" + dataRoot_.string(),
            "-v",        "en-us+letterpaws_sing",
            "-s",        "100",
            "-p",        std::to_string(espeakPitch),
            "-w",        wav.string(),
            text};
}

int Voice::pitchForHz(double hz) {
    // Measured with the singing variant: 232 Hz at 50, and about 1.39 % higher per step.
    const int p = int(std::floor(50.0 + std::log(hz / 232.0) / 0.0139));
    return std::clamp(p, 0, 99);
}

Argv trimTight(const fs::path& in, const fs::path& out, int rate) {
    return {"sox",        in.string(), "-r",    std::to_string(rate),
            out.string(), "highpass",  "70",    "silence",
            "1",          "0.005",     "0.5%",  "reverse",
            "silence",    "1",         "0.005", "0.5%",
            "reverse"};
}

Argv encodeMp3(const fs::path& wav, const fs::path& mp3, int quality) {
    return {"lame", "-V" + std::to_string(quality), "--quiet", wav.string(), mp3.string()};
}

}  // namespace assetgen::sound
