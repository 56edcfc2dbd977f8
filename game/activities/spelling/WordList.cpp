#include "game/activities/spelling/WordList.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "game/app/SettingsKeys.h"

namespace words {

extern const WordEntry kWordTable[kWordCount];

namespace {

constexpr int kFallbackWord = 1;

}  // namespace

bool isWordNumber(int wordNumber) {
    return wordNumber >= 1 && wordNumber <= kWordCount;
}

int checkedWordNumber(int wordNumber, const char* from) {
    if (isWordNumber(wordNumber)) return wordNumber;
    engine::warnOnce(engine::stringf("word-number-%i", wordNumber),
                     engine::stringf("%s: %i is not a word number (1 to %i); playing word %i", from,
                                     wordNumber, kWordCount, kFallbackWord));
    return kFallbackWord;
}

const WordEntry& entry(int wordNumber) {
    return kWordTable[checkedWordNumber(wordNumber, "word table") - 1];
}

const char* writtenForm(int wordNumber) {
    return entry(wordNumber).written;
}

std::vector<std::string> spelling(int wordNumber, bool capitals) {
    std::vector<std::string> letters;
    for (const char* c = writtenForm(wordNumber); *c; ++c) {
        unsigned char letter = static_cast<unsigned char>(*c);
        if (!std::isalpha(letter)) continue;
        letters.emplace_back(
            1, static_cast<char>(capitals ? std::toupper(letter) : std::tolower(letter)));
    }
    return letters;
}

int letterIndex(const std::string& letter) {
    if (letter.size() == 1) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
        if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    }
    engine::warnOnce("letter-index-" + letter,
                     "letter index: \"" + letter + "\" is not one letter from a to z");
    return 0;
}

int letterOfWord(int wordNumber) {
    return (checkedWordNumber(wordNumber, "letter of word") - 1) % kSetSize + 1;
}

int setOfWord(int wordNumber) {
    return (checkedWordNumber(wordNumber, "set of word") - 1) / kSetSize + 1;
}

int colourIndex(int wordNumber) {
    return (checkedWordNumber(wordNumber, "word colour") - 1) % kPaletteSize;
}

engine::Color wordColour(int wordNumber) {
    return kPalette[colourIndex(wordNumber)];
}

int drawWord() {
    engine::Settings& settings = engine::Director::instance().settings();
    int last = settings.getInt(keys::kLastOne);
    int drawn = 0;
    do {
        drawn = static_cast<int>(engine::Random::shared().next() % kWordCount) + 1;
    } while (drawn == last);
    settings.setInt(keys::kLastOne, drawn);
    return drawn;
}

int wordToSpell() {
    engine::Settings& settings = engine::Director::instance().settings();
    if (settings.getBool(keys::kInfiniteMode)) return drawWord();
    return checkedWordNumber(settings.getInt(keys::kWhichLetter), "which_letter");
}

}  // namespace words
