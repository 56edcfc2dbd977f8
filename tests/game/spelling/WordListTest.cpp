// The word table: written forms, spellings in both cases, layout marks, colours, letter
// indexes, the free-play draw, and agreement with the asset generator's copy of the list.
#include "game/activities/spelling/WordList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Random.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"
#include "tools/assetgen/words/WordTable.h"

namespace {

using Letters = std::vector<std::string>;

// Tests that change settings or count warnings run in this fixture for its settings(),
// clearEvents() and countOf() helpers. Plain lookups use the separate suite name WordList, because
// GoogleTest does not let TEST and TEST_F share one suite.
class WordListTest : public gametest::GameTest {};

// Numbers run through three sets of 26, one word per letter in each set, so number = (set - 1) *
// 26 + letter. Ice Cream is 61 = 2 * 26 + 9, hence letter 9 of set 3.
TEST(WordList, KnownWordsByNumber) {
    struct Case {
        int number;
        const char* written;
        int letter, set;
    } const cases[] = {
        {1, "Apple", 1, 1},   {27, "Airplane", 1, 2},    {53, "Alligator", 1, 3},
        {26, "Zebra", 26, 1}, {52, "Zigzag", 26, 2},     {78, "Zipper", 26, 3},
        {29, "Cactus", 3, 2}, {30, "Donut", 4, 2},       {61, "Ice Cream", 9, 3},
        {24, "X-ray", 24, 1}, {71, "Sunglasses", 19, 3}, {74, "Vacuum", 22, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(words::writtenForm(c.number), c.written);
        EXPECT_EQ(words::letterOfWord(c.number), c.letter);
        EXPECT_EQ(words::setOfWord(c.number), c.set);
    }
}

// Only letters are spelled: the space of "Ice Cream" and the hyphen of "X-ray" give no entry. The
// case applies to the whole word, so the small spelling of "Apple" starts with "a" although the
// written form has a capital.
TEST(WordList, SpellingsInBothCases) {
    struct Case {
        int number;
        Letters capitals, small;
    } const cases[] = {
        {77, {"Y", "O", "G", "U", "R", "T"}, {"y", "o", "g", "u", "r", "t"}},
        {61, {"I", "C", "E", "C", "R", "E", "A", "M"}, {"i", "c", "e", "c", "r", "e", "a", "m"}},
        {24, {"X", "R", "A", "Y"}, {"x", "r", "a", "y"}},
        {25, {"Y", "O", "Y", "O"}, {"y", "o", "y", "o"}},
        {21, {"U", "F", "O"}, {"u", "f", "o"}},
        {1, {"A", "P", "P", "L", "E"}, {"a", "p", "p", "l", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(words::spelling(c.number, true), c.capitals);
        EXPECT_EQ(words::spelling(c.number, false), c.small);
    }
}

TEST(WordList, EveryWordStartsWithItsLetterAndIsThreeToTenLetters) {
    // Both start beyond any expected length, so the first word replaces them.
    size_t shortest = 100, longest = 0;
    for (int n = 1; n <= words::kWordCount; ++n) {
        SCOPED_TRACE(words::writtenForm(n));
        Letters capitals = words::spelling(n, true);
        Letters small = words::spelling(n, false);
        // These two checks must stop the test: front() on an empty vector is undefined, and the
        // loop below indexes small by the size of capitals.
        ASSERT_FALSE(capitals.empty());
        ASSERT_EQ(capitals.size(), small.size());
        EXPECT_EQ(words::letterIndex(capitals.front()), words::letterOfWord(n));
        // Letter and set together must lead back to the number: 78 gives (3 - 1) * 26 + 26.
        EXPECT_EQ(n, (words::setOfWord(n) - 1) * words::kSetSize + words::letterOfWord(n));
        for (size_t i = 0; i < capitals.size(); ++i) {
            ASSERT_EQ(capitals[i].size(), 1u);
            EXPECT_TRUE(capitals[i][0] >= 'A' && capitals[i][0] <= 'Z') << capitals[i];
            EXPECT_TRUE(small[i][0] >= 'a' && small[i][0] <= 'z') << small[i];
            EXPECT_EQ(words::letterIndex(capitals[i]), words::letterIndex(small[i]));
        }
        shortest = std::min(shortest, capitals.size());
        longest = std::max(longest, capitals.size());
    }
    // UFO has three letters and Sunglasses has ten. A longer word would break this limit even if
    // its spelling were right.
    EXPECT_EQ(shortest, 3u);
    EXPECT_EQ(longest, 10u);
}

TEST(WordList, LayoutMarksOnlyOnIceCreamAndSunglasses) {
    for (int n = 1; n <= words::kWordCount; ++n) {
        SCOPED_TRACE(words::writtenForm(n));
        const words::WordEntry& entry = words::entry(n);
        // Slots count from 0, so 3 is the second C in I C E C R E A M. The value 0 means no gap,
        // as a gap before the first letter would separate nothing.
        EXPECT_EQ(entry.gapBeforeSlot, n == 61 ? 3 : 0);
        EXPECT_FLOAT_EQ(entry.slotScale, n == 71 ? 0.9f : 1.0f);
    }
    // Letter slots, not characters: "Ice Cream" has nine characters but eight slots, and "X-ray"
    // five characters but four slots.
    EXPECT_EQ(words::spelling(61, true).size(), 8u);
    EXPECT_EQ(words::spelling(24, true).size(), 4u);
    EXPECT_EQ(words::spelling(71, true).size(), 10u);
    // The gap stands where the written form has its space.
    EXPECT_EQ(std::string(words::writtenForm(61)).find(' '), 3u);
}

// Eight colours repeat in number order, index = (number - 1) % 8. Word 9 is back at index 0, and
// word 78 gives 77 % 8 = 5.
TEST(WordList, ColoursCycleThroughThePalette) {
    struct Case {
        int number, index;
        engine::Color colour;
    } const cases[] = {
        {1, 0, {153, 102, 255}}, {2, 1, {0, 153, 255}}, {3, 2, {51, 204, 51}},
        {4, 3, {255, 204, 0}},   {5, 4, {255, 102, 0}}, {6, 5, {242, 77, 140}},
        {7, 6, {204, 0, 153}},   {8, 7, {237, 28, 36}}, {9, 0, {153, 102, 255}},
        {78, 5, {242, 77, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(words::colourIndex(c.number), c.index);
        EXPECT_EQ(words::wordColour(c.number), c.colour);
    }
}

TEST_F(WordListTest, LetterIndexOfLetterStrings) {
    struct Case {
        const char* letter;
        int index;
    } const cases[] = {
        {"a", 1},
        {"A", 1},
        {"b", 2},
        {"m", 13},
        {"M", 13},
        {"z", 26},
        {"Z", 26},
        // Not one letter: warned about, and 0 names no letter sound.
        {"", 0},
        {"ab", 0},
        {"1", 0},
        {"-", 0},
        {" ", 0},
        {"\xc3\xa9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // Each case counts its own warnings, so those of the case before must go first.
        clearEvents();
        EXPECT_EQ(words::letterIndex(c.letter), c.index);
        EXPECT_EQ(countOf("warning"), c.index == 0 ? 1 : 0);
    }
}

TEST_F(WordListTest, NumbersOutsideTheTableWarnAndFallBackToTheFirstWord) {
    // 0 and 79 are the nearest numbers on either side of the valid range 1 to 78.
    for (int bad : {0, -1, 79, 1000}) {
        SCOPED_TRACE(bad);
        clearEvents();
        EXPECT_FALSE(words::isWordNumber(bad));
        EXPECT_EQ(words::checkedWordNumber(bad, "test"), 1);
        EXPECT_STREQ(words::writtenForm(bad), "Apple");
        // One warning for all three calls together: asking isWordNumber is silent, and the same
        // bad number is not reported again by the second lookup.
        EXPECT_EQ(countOf("warning"), 1);
    }
    clearEvents();
    // The last valid number must come back unchanged and without a warning.
    EXPECT_EQ(words::checkedWordNumber(78, "test"), 78);
    EXPECT_EQ(countOf("warning"), 0);
}

TEST_F(WordListTest, FirstDrawAfterInstallExcludesNothing) {
    // "LAST_ONE" is absent, so the very first random number decides, whatever it is.
    for (uint32_t seed : {1u, 2u, 3u, 77u, 20240u}) {
        SCOPED_TRACE(seed);
        // Draws lie in 1 to 78, so a last word of 0 can never match one and force a second draw.
        settings().setInt(keys::kLastOne, 0);
        // Seeding twice lets the test read the first random number, then rewind so that drawWord()
        // meets the same one.
        engine::Random::shared().seed(seed);
        // The remainder is 0 to 77, and adding 1 turns it into a word number.
        int expected = int(engine::Random::shared().next() % 78) + 1;
        engine::Random::shared().seed(seed);
        EXPECT_EQ(words::drawWord(), expected);
        // The draw must store its result, since the next draw reads it to avoid a repeat.
        EXPECT_EQ(settings().getInt(keys::kLastOne), expected);
    }
}

TEST_F(WordListTest, DrawNeverRepeatsTheLastWord) {
    // A last word equal to the first random number forces a second draw.
    engine::Random::shared().seed(5);
    int first = int(engine::Random::shared().next() % 78) + 1;
    engine::Random::shared().seed(5);
    // With the generator rewound, the first candidate is exactly the stored last word and has to
    // be rejected.
    settings().setInt(keys::kLastOne, first);
    int drawn = words::drawWord();
    EXPECT_NE(drawn, first);
    EXPECT_EQ(settings().getInt(keys::kLastOne), drawn);

    // One extra place lets word numbers index directly; place 0 stays unused.
    std::vector<int> seen(words::kWordCount + 1, 0);
    // 2000 draws give about 25 per word, and the fixed seed above makes the sequence repeatable.
    for (int i = 0; i < 2000; ++i) {
        // Read before drawing, because drawWord() overwrites the setting.
        int previous = settings().getInt(keys::kLastOne);
        int next = words::drawWord();
        // Must stop the test on failure, as next is used as an index into seen below.
        ASSERT_TRUE(words::isWordNumber(next));
        ASSERT_NE(next, previous) << "draw " << i;
        ++seen[size_t(next)];
    }
    for (int n = 1; n <= words::kWordCount; ++n)
        EXPECT_GT(seen[size_t(n)], 0) << n;
}

TEST_F(WordListTest, WordToSpellByMode) {
    settings().setBool(keys::kInfiniteMode, false);
    settings().setInt(keys::kWhichLetter, 29);
    // A known value that would change if world mode drew a word by mistake.
    settings().setInt(keys::kLastOne, 5);
    EXPECT_EQ(words::wordToSpell(), 29);
    EXPECT_EQ(settings().getInt(keys::kLastOne), 5) << "world mode draws nothing";

    // The chosen word 29 is still set here, but infinite mode draws instead, excluding 5 and
    // storing the result.
    settings().setBool(keys::kInfiniteMode, true);
    int drawn = words::wordToSpell();
    EXPECT_NE(drawn, 5);
    EXPECT_EQ(settings().getInt(keys::kLastOne), drawn);
}

// The asset generator draws the pictures and speaks the words from its own copies of the list;
// a word that differs there would show one picture and spell another word.
TEST(WordList, AgreesWithTheAssetGenerator) {
    for (int n = 1; n <= words::kWordCount; ++n)
        EXPECT_STREQ(words::writtenForm(n), assetgen::word(n).written) << n;

    std::ifstream speech(std::string(LP_SOURCE_DIR) + "/tools/assetgen/data/sound/words.tsv");
    // Stops here if the file cannot be opened, so that this is not mistaken for an empty list.
    ASSERT_TRUE(speech.is_open());
    int rows = 0;
    for (std::string line; std::getline(speech, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string number, written;
        // Tab-separated columns: the number comes first, then the written form. Further columns
        // are ignored.
        std::getline(fields, number, '\t');
        std::getline(fields, written, '\t');
        EXPECT_STREQ(words::writtenForm(std::stoi(number)), written.c_str()) << number;
        ++rows;
    }
    // The loop checks only rows that exist, so the count is what reveals a missing one.
    EXPECT_EQ(rows, words::kWordCount);
}

}  // namespace
