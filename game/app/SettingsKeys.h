#pragma once
// Every key of the settings store. Scenes keep no links to one another: what outlives a scene
// lives under these keys. An absent key reads false, 0 or 0.0.

#include <string>

namespace keys {

// ---- launch and display
inline constexpr const char* kSetup1 = "SETUP_1";            // bool: first-launch set-up done
inline constexpr const char* kIsCaps = "is_caps";            // bool: capitals (true) or small
inline constexpr const char* kMuteMusic = "mute_music";      // bool: background music off
inline constexpr const char* kPlayedIntro = "played_intro";  // bool: title jingle played
inline constexpr const char* kNbLaunches = "nbLaunches";     // int: hub entries towards review
inline constexpr const char* kNbLaunchesTotal = "nbLaunchesTotal";  // int: title displays ever
inline constexpr const char* kHasReviewed = "HAS_REVIEWED";         // bool: never ask for a review
inline constexpr const char* kPositionMenuX = "position_menu_x";    // float: hub scroll offset

// ---- the journey
inline constexpr const char* kCurrentWorld = "current_world";  // int: 1..3
inline constexpr const char* kInfiniteMode = "infinite_mode";  // bool: free play
inline constexpr const char* kWhichLetter = "which_letter";    // int: word number (world mode)
inline constexpr const char* kCurrentLetterWorld = "current_letter_world";  // int: 0..25
inline constexpr const char* kCurrentStep = "current_step";          // int: jumping games finished
inline constexpr const char* kCurrentProgress = "current_progress";  // int: progress bar index
inline constexpr const char* kSkipProgress = "skip_progress";        // bool: next bar starts full
inline constexpr const char* kIsFromDiploma = "is_from_diploma";     // bool: map follows a diploma
inline constexpr const char* kLevelCardFormat = "level_card_%i_%i";
inline constexpr const char* kUnlockedLetterFormat = "unlocked_letter_%i_%i_%i";

// ---- scenes and the landscape
inline constexpr const char* kIsMainMenu = "IS_MAIN_MENU";  // bool: a tapped cat wears its hat
inline constexpr const char* kHideGround = "HIDE_GROUND";   // bool: no ground strip
inline constexpr const char* kBackgroundPosition = "background_position";  // float: world layer x
inline constexpr const char* kCharacterPosition = "character_position";    // float: cat x

// ---- free play and rewards
inline constexpr const char* kNbRow = "nb_row";            // int: games in a row (0..2)
inline constexpr const char* kReturnType = "return_type";  // int: activity after the board
inline constexpr const char* kLastOne = "LAST_ONE";        // int: word number drawn last
inline constexpr const char* kTraceBoard = "trace_board";  // bool: expert tracing
inline constexpr const char* kNbStickers = "nb_stickers";  // int: stickers on the board
inline constexpr const char* kStickerWhichFormat = "sticker_%i_which";
inline constexpr const char* kStickerXFormat = "sticker_%i_x";
inline constexpr const char* kStickerYFormat = "sticker_%i_y";

// The formatted keys. capsFlag is 1 for capitals, 0 for small letters.
std::string unlockedLetter(int world, int capsFlag, int letterIndex);
std::string levelCard(int capsFlag, int letterPosition);
std::string stickerWhich(int slot);
std::string stickerX(int slot);
std::string stickerY(int slot);

}  // namespace keys
