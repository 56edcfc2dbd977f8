/*
 * Fills the header's key patterns with numbers, so writers and readers of a key build the same
 * string; no argument is range-checked.
 */
#include "game/app/SettingsKeys.h"

#include "engine/core/Log.h"

namespace keys {

// World 2, capitals, letter 5 gives "unlocked_letter_2_1_5".
std::string unlockedLetter(int world, int capsFlag, int letterIndex) {
    return engine::stringf(kUnlockedLetterFormat, world, capsFlag, letterIndex);
}

std::string levelCard(int capsFlag, int letterPosition) {
    return engine::stringf(kLevelCardFormat, capsFlag, letterPosition);
}

std::string stickerWhich(int slot) {
    return engine::stringf(kStickerWhichFormat, slot);
}
std::string stickerX(int slot) {
    return engine::stringf(kStickerXFormat, slot);
}
std::string stickerY(int slot) {
    return engine::stringf(kStickerYFormat, slot);
}

}  // namespace keys
