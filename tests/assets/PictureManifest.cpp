// Every picture, particle definition and font name that the game can form.

#include <string>
#include <vector>

#include "AssetFiles.h"
#include "letters/StrokeTable.h"

namespace assettest {
namespace {

// Appends copies in order and keeps duplicates. The two vectors must be different objects, since
// inserting a vector's own range into itself is undefined.
void add(std::vector<std::string>& to, const std::vector<std::string>& names) {
    to.insert(to.end(), names.begin(), names.end());
}

std::vector<std::string> letterPictures() {
    std::vector<std::string> names;
    // The prefix selects the letter form: "res/" gives the capitals, such as res/trace_1.png, and
    // "res/l_" the small letters, such as res/l_trace_1.png.
    for (const char* form : {"res/", "res/l_"}) {
        std::string f = form;
        add(names, expand(f + "trace_%i.png", 1, 26));
        add(names, expand(f + "trace_zone_%i.png", 1, 26));
        add(names, expand(f + "grobo_%i.png", 1, 26));
        for (int letter = 1; letter <= 26; ++letter) {
            // Each letter has one arrow per stroke, so the upper bound comes from the stroke table
            // and follows it when a letter's strokes change. The flag is true for the capitals,
            // whose stroke count may differ from the small letter's.
            auto strokes = assetgen::letterStrokes(letter, f == "res/");
            // The letter number is written into the pattern first, which leaves %i for the stroke:
            // letter 5 in capitals gives res/arrow_5_%i.png.
            add(names, expand(f + "arrow_" + std::to_string(letter) + "_%i.png", 1, int(strokes.size())));
        }
    }
    return names;
}

std::vector<std::string> wordPictures() {
    std::vector<std::string> names;
    // The three series share the word numbers 1 to 78; a new word needs a picture, a card and a
    // small-letter band.
    add(names, expand("res/image_%i.png", 1, 78));
    add(names, expand("res/card_%i.png", 1, 78));
    add(names, expand("res/l_%i.png", 1, 78));
    return names;
}

std::vector<std::string> rewardPictures() {
    std::vector<std::string> names = expand("res/sticker_%i.png", 1, 44);
    add(names, expand("res/bonus_star_%i.png", 1, 8));
    add(names, expand("res/bonus_candy_%i.png", 1, 8));
    add(names, expand("res/bonus_heart_%i.png", 1, 8));
    add(names, {"res/stickerboard.png", "res/hanger.png", "res/diploma_big.png", "res/diploma_star_big.png",
                "res/photo.png", "res/circle.png"});
    return names;
}

std::vector<std::string> puzzlePictures() {
    std::vector<std::string> names = {"res/puzzle_frame.png", "res/o_puzzle_frame.png"};
    // Four series over the six pieces: the masks and the complete regions, each with its o_
    // counterpart.
    for (const char* pattern : {"res/puzzle_%i.png", "res/o_puzzle_%i.png", "res/complete_%i.png", "res/o_complete_%i.png"})
        add(names, expand(pattern, 1, 6));
    return names;
}

// Hub tiles, menu buttons and the set arrows, in both letter forms where the game has two.
std::vector<std::string> buttonPictures() {
    // Names that follow no series are spelled out; the loop and the patterns below add the regular
    // ones.
    std::vector<std::string> names = {
        "res/bt_back.png",   "res/bt_home.png",  "res/bt_music_0.png",  "res/bt_music_1.png",
        "res/bt_abc.png",    "res/bt_abc_1.png", "res/bt_review.png",   "res/bt_email.png",
        "res/bt_web.png",    "res/bt_play.png",  "res/bt_play_abc.png", "res/bt_more.png",
        "res/btnMoreGamesInvisible.png", "res/review_button.png", "res/review_close.png", "res/bt_promo.png"};
    for (const char* tile : {"bt_world1", "bt_world2", "bt_world3", "bt_jump", "bt_tracing", "bt_puzzle",
                             "bt_spelling", "bt_flashcards", "bt_tracing_expert", "bt_tracing_practice",
                             "bt_set1", "bt_set2", "bt_set3"}) {
        // Each tile goes in twice, plain and with the _l suffix: bt_jump gives res/bt_jump.png and
        // res/bt_jump_l.png.
        names.push_back(std::string("res/") + tile + ".png");
        names.push_back(std::string("res/") + tile + "_l.png");
    }
    add(names, expand("res/set%i_arrow_back.png", 1, 3));
    add(names, expand("res/set%i_arrow_front.png", 1, 3));
    add(names, expand("res/moregames_%i.png", 1, 3));
    return names;
}

std::vector<std::string> sceneryPictures() {
    return {"res/bg0.png",          "res/bg2.png",          "res/bg3.png",
            "res/bg4.png",          "res/cloud.png",        "res/bg_intro_abc.png",
            "res/logo_abc.png",     "res/pellwick_logo.png", "res/pellwick_logo_1.png",
            "res/pellwick_logo_unicorn.png", "res/pellwick_notice.png", "res/pellwick_sky.png",
            "res/rainbowpath.png",
            "res/rainbowcircle.png", "res/progressbar.png", "res/progressbar_bg.png",
            "res/letterBoard.png",  "res/circle_white.png", "res/circle_pink.png",
            "res/cat_hand.png",     "res/image_spelling_small.png", "res/image_spelling_big.png",
            "res/review.png",       "res/flashcard.png"};
}

std::vector<std::string> pictures() {
    std::vector<std::string> names;
    // The braced list holds pointers to the builders, so they must all have the same signature for
    // its type to be deduced. A new builder contributes nothing until it is named here.
    for (auto list : {letterPictures, wordPictures, rewardPictures, puzzlePictures, buttonPictures, sceneryPictures})
        add(names, list());
    return names;
}

std::vector<std::string> particles() {
    std::vector<std::string> names = expand("res/particle_%i.plist", 0, 7);
    // Each of the three worlds has its own series beside the common one: world 2 runs from
    // res/particle_2_0.plist to res/particle_2_7.plist.
    for (int world = 1; world <= 3; ++world)
        add(names, expand("res/particle_" + std::to_string(world) + "_%i.plist", 0, 7));
    // The last two names carry no res/ folder, unlike the others, and are registered exactly so.
    add(names, {"res/particle_trace.plist", "res/particle_trace_2.plist", "res/particle_trace_green.plist",
                "res/particle_note.plist", "res/stars.plist", "particle_tracing.plist",
                "particle_grass_green.plist"});
    return names;
}

std::vector<std::string> fonts() { return {"fonts/GROBOLDpro.ttf"}; }

// Initialising this constant does the registering, with no call from a test. The && stops at the
// first registration that returns false, so the kinds after it would not be registered. The kind
// strings must match those the tests pass to manifestNames.
const bool registered = registerManifest("picture", pictures) && registerManifest("particle", particles) &&
                        registerManifest("font", fonts);

}  // namespace
}  // namespace assettest
