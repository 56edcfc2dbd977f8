#pragma once
// The 78 picture words, three for every letter: word number n = (set − 1) × 26 + letter index.
// The word number is what the picture activities share: the letter map writes it, the spelling
// scene lays out its letters, the puzzle scene cuts up its card, and every word picture and
// word sound is named by it.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace words {

constexpr int kWordCount = 78;
constexpr int kSetSize = 26;
constexpr int kPaletteSize = 8;

// One row of the word table.
struct WordEntry {
    const char* written;  // as the picture's label writes it ("Ice Cream", "X-ray")
    // The slot before which a half-slot gap stands (where the written form has its space), or 0.
    int gapBeforeSlot;
    float slotScale;  // the longest word is laid out smaller
};

// The colours of letters, tiles and bursts, in palette order.
extern const engine::Color kPalette[kPaletteSize];

bool isWordNumber(int wordNumber);
// A number outside 1..78 (from a damaged store) warns once with `from` and gives word 1.
int checkedWordNumber(int wordNumber, const char* from);

// The table row of a word; word 1's for a number outside 1..78 (warned once).
const WordEntry& entry(int wordNumber);
const char* writtenForm(int wordNumber);

// The letters the child places, in capitals or small letters: the written form's letters in
// order, without its space or hyphen. A fresh copy the caller may consume.
std::vector<std::string> spelling(int wordNumber, bool capitals);

// 1..26 for "a".."z" or "A".."Z"; anything else warns once and gives 0.
int letterIndex(const std::string& letter);
// The letter a word teaches (1..26) and the set (world) it belongs to (1..3).
int letterOfWord(int wordNumber);
int setOfWord(int wordNumber);

int colourIndex(int wordNumber);
engine::Color wordColour(int wordNumber);

// The free-play draw shared by spelling and puzzles: a uniform word number that differs from
// "LAST_ONE", which then holds the new number.
int drawWord();
// The word a spelling scene plays: the journey's word ("which_letter") in world mode, a draw
// in free play.
int wordToSpell();

}  // namespace words
