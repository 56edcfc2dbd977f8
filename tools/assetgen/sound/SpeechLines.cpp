#include "SpeechLines.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

std::vector<std::vector<std::string>> readTable(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "assetgen: warning: cannot read %s\n", file.c_str());
        return rows;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(line);
        std::string cell;
        while (std::getline(split, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

std::vector<WordEntry> readWords(const fs::path& dataDir) {
    std::vector<WordEntry> words;
    const fs::path file = dataDir / "sound" / "words.tsv";
    for (const auto& row : readTable(file)) {
        if (row.size() != 4) {
            std::fprintf(stderr, "assetgen: warning: %s: a row without 4 columns\n", file.c_str());
            continue;
        }
        words.push_back({std::atoi(row[0].c_str()), row[1], row[2], row[3]});
    }
    return words;
}

std::vector<SpeechLine> speechLines(const fs::path& dataDir) {
    std::vector<SpeechLine> lines;
    for (int index = 1; index <= 26; ++index) {
        const std::string letter(1, char('A' + index - 1));
        const std::string n = std::to_string(index);
        // A full stop says the name firmly (falling); a comma says it as one of a list (rising).
        lines.push_back({n + "e.mp3", SpeechStyle::kLetter, letter + "."});
        lines.push_back({n + "q.mp3", SpeechStyle::kLetter, letter + ","});
        lines.push_back(
            {"look_" + n + ".mp3", SpeechStyle::kSay, "Look! This is the letter " + letter + "."});
    }
    for (const auto& word : readWords(dataDir)) {
        const std::string n = std::to_string(word.number);
        lines.push_back({"word_" + n + ".mp3", SpeechStyle::kWord, word.spoken + "!"});
        lines.push_back({"word_q_" + n + ".mp3", SpeechStyle::kQuestion, word.spoken + "?"});
        lines.push_back({"phrase_" + n + ".mp3", SpeechStyle::kSay, word.phrase});
    }
    const fs::path file = dataDir / "sound" / "speech.tsv";
    for (const auto& row : readTable(file)) {
        SpeechStyle style;
        if (row.size() != 3 || !parseSpeechStyle(row[1], style)) {
            std::fprintf(stderr, "assetgen: warning: %s: a row that is not file, style, text\n",
                         file.c_str());
            continue;
        }
        lines.push_back({row[0], style, row[2]});
    }
    return lines;
}

}  // namespace assetgen::sound
