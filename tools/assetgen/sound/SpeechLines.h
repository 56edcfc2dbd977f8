#pragma once
// Every spoken line of the game: the letter names, the words and their phrases (from
// data/sound/words.tsv) and the prompts, praise and cheers (from data/sound/speech.tsv).

#include <filesystem>
#include <string>
#include <vector>

#include "Voice.h"

namespace assetgen::sound {

struct SpeechLine {
    std::string file;  // under res/, e.g. "word_q_3.mp3"
    SpeechStyle style;
    std::string text;
};

struct WordEntry {
    int number = 0;
    std::string written;  // as the game shows it: "X-ray"
    std::string spoken;   // as it is said: "x-ray"
    std::string phrase;
};

// Reads the 78 words; warns on stderr (one line) and returns what it could read otherwise.
std::vector<WordEntry> readWords(const std::filesystem::path& dataDir);

std::vector<SpeechLine> speechLines(const std::filesystem::path& dataDir);

}  // namespace assetgen::sound
