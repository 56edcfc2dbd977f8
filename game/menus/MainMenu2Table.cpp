#include "game/menus/MainMenu2.h"

// Slot by slot, left to right. Tag -1 is the promotional tile, shown only when a promoted
// title's address is configured.
const std::array<MainMenu2::Tile, MainMenu2::kSlots> MainMenu2::kTiles = {{
    {"res/bt_world1.png", "res/bt_world1_l.png", 0},
    {"res/bt_world2.png", "res/bt_world2_l.png", 1},
    {"res/bt_world3.png", "res/bt_world3_l.png", 2},
    {"res/bt_jump.png", "res/bt_jump_l.png", 3},
    {nullptr, nullptr, MainMenu2::kPromotionTag},
    {"res/bt_tracing.png", "res/bt_tracing_l.png", 4},
    {"res/bt_puzzle.png", "res/bt_puzzle_l.png", 5},
    {"res/bt_spelling.png", "res/bt_spelling_l.png", 6},
    {"res/bt_flashcards.png", "res/bt_flashcards_l.png", 7},
}};
