// Every picture decodes, and pictures that the game lays out together share their sizes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace assettest {
namespace {

// Zero by zero stands for a picture that is not in the size map.
struct Size {
    int width = 0, height = 0;
};

// Holds one size map for the whole suite, so the layout tests can look up sizes by name without
// opening the files again.
class Pictures : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the suite's first test. It fills the map from the same
    // manifest that the decoding test walks, using pngSize rather than a full decode.
    static void SetUpTestSuite() {
        sizes_ = new std::map<std::string, Size>;
        for (const auto& name : manifestNames("picture")) {
            auto [width, height] = pngSize(resolve(name));
            (*sizes_)[name] = {width, height};
        }
    }
    static void TearDownTestSuite() {
        delete sizes_;
        sizes_ = nullptr;
    }
    // Uses find, so asking for an unknown name does not add it to the shared map. The zero size it
    // gets back then differs from that of a real picture it is compared with.
    static Size sizeOf(const std::string& name) {
        auto found = sizes_->find(name);
        return found == sizes_->end() ? Size{} : found->second;
    }
    // Static because GoogleTest builds a new fixture object for each test, while the map has to
    // outlive them all.
    static std::map<std::string, Size>* sizes_;
};

std::map<std::string, Size>* Pictures::sizes_ = nullptr;

TEST_F(Pictures, EveryPictureDecodesToANonEmptyImage) {
    // Failures are gathered into one text, so a single run names every broken picture instead of
    // stopping at the first.
    std::string broken;
    for (const auto& name : manifestNames("picture")) {
        Image image = decodePng(resolve(name));
        if (!image.error.empty()) broken += "\n  " + name + ": " + image.error;
        else if (image.width == 0 || image.height == 0) broken += "\n  " + name + ": empty";
    }
    EXPECT_TRUE(broken.empty()) << broken;
}

// Pictures that must have one size (or one width, or one height) because the game lays them
// out as a set: checkpoints in percent, tiles in a row, bands over cards, frames of card size.
struct SizeClass {
    // Printed with each mismatch to tell which set it belongs to.
    const char* what;
    std::vector<std::string> names;
    // Which dimensions must agree; a false one is left free.
    bool width, height;
};

// Keeps the order of the lists, which matters because the first name of a size class is the
// reference for the rest.
std::vector<std::string> join(std::vector<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Arrow counts vary by letter, so the names are picked out of the manifest instead of being formed
// again. rfind from position 0 tests for a leading match: "res/" takes res/arrow_1_1.png but not
// res/l_arrow_1_1.png, where "l_" stands in the way.
std::vector<std::string> arrows(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& name : manifestNames("picture"))
        if (name.rfind(prefix + "arrow_", 0) == 0) names.push_back(name);
    return names;
}

std::vector<SizeClass> sizeClasses() {
    // The promo tile has no _l form, so it starts the list outside the loop and sets the reference
    // height for the 16 names that follow.
    std::vector<std::string> hubTiles = {"res/bt_promo.png"};
    for (const char* tile : {"bt_world1", "bt_world2", "bt_world3", "bt_jump", "bt_tracing", "bt_puzzle",
                             "bt_spelling", "bt_flashcards"})
        for (const char* form : {".png", "_l.png"}) hubTiles.push_back(std::string("res/") + tile + form);
    // Word 74 is left out because its band is held to its card's height, in a class of its own,
    // and not to the card width.
    std::vector<std::string> bands = expand("res/l_%i.png", 1, 73);
    auto more = expand("res/l_%i.png", 75, 78);
    bands.insert(bands.end(), more.begin(), more.end());
    // In each row the two flags are width, then height. card_1 appears in several rows to tie them
    // together: the cards already share one size, so matching a single card is enough to match
    // them all.
    return {
        {"capital outlines, fills and arrows",
         join({expand("res/trace_%i.png", 1, 26), expand("res/trace_zone_%i.png", 1, 26), arrows("res/")}), true, true},
        {"small outlines, fills and arrows",
         join({expand("res/l_trace_%i.png", 1, 26), expand("res/l_trace_zone_%i.png", 1, 26), arrows("res/l_")}), true,
         true},
        {"word pictures", expand("res/image_%i.png", 1, 78), true, true},
        {"cards, puzzle frames and regions",
         join({expand("res/card_%i.png", 1, 78), expand("res/complete_%i.png", 1, 6), expand("res/o_complete_%i.png", 1, 6),
               {"res/puzzle_frame.png", "res/o_puzzle_frame.png", "res/card_1.png"}}),
         true, true},
        {"small-letter bands as wide as the cards", join({bands, {"res/card_1.png"}}), true, false},
        {"the right-edge band of word 74 as high as its card", {"res/l_74.png", "res/card_74.png"}, false, true},
        {"hub tiles in one scrolling row", hubTiles, false, true},
        {"tracing mode buttons",
         {"res/bt_tracing_expert.png", "res/bt_tracing_expert_l.png", "res/bt_tracing_practice.png",
          "res/bt_tracing_practice_l.png"},
         true, true},
        {"flashcard set buttons",
         {"res/bt_set1.png", "res/bt_set1_l.png", "res/bt_set2.png", "res/bt_set2_l.png", "res/bt_set3.png",
          "res/bt_set3_l.png"},
         true, true},
        {"set arrows", join({expand("res/set%i_arrow_back.png", 1, 3), expand("res/set%i_arrow_front.png", 1, 3)}), true,
         true},
        {"corner buttons", {"res/bt_back.png", "res/bt_home.png", "res/bt_music_0.png", "res/bt_music_1.png"}, true, true},
        {"capitals switch", {"res/bt_abc.png", "res/bt_abc_1.png"}, true, true},
        {"title menu's small buttons", {"res/bt_review.png", "res/bt_email.png", "res/bt_web.png"}, true, true},
        {"play button and its ring", {"res/bt_play.png", "res/bt_play_abc.png"}, true, true},
        {"splash logo and its blink", {"res/pellwick_logo.png", "res/pellwick_logo_1.png"}, true, true},
        {"tracing circles", {"res/circle_white.png", "res/circle_pink.png"}, true, true},
        {"stickers", expand("res/sticker_%i.png", 1, 44), true, true},
        {"bonus pictures",
         join({expand("res/bonus_star_%i.png", 1, 8), expand("res/bonus_candy_%i.png", 1, 8),
               expand("res/bonus_heart_%i.png", 1, 8)}),
         true, true},
        {"more-games tiles", expand("res/moregames_%i.png", 1, 3), true, true},
        {"front hills and their ground strip", {"res/bg2.png", "res/bg0.png"}, true, false},
    };
}

TEST_F(Pictures, PicturesLaidOutTogetherShareTheirSize) {
    for (const auto& sizeClass : sizeClasses()) {
        // Guards front() below, which is undefined on an empty vector.
        ASSERT_FALSE(sizeClass.names.empty()) << sizeClass.what;
        Size first = sizeOf(sizeClass.names.front());
        for (const auto& name : sizeClass.names) {
            // The reference is also compared with itself, which does no harm and keeps the loop
            // plain.
            Size size = sizeOf(name);
            if (sizeClass.width) {
                EXPECT_EQ(size.width, first.width) << sizeClass.what << ": " << name;
            }
            if (sizeClass.height) {
                EXPECT_EQ(size.height, first.height) << sizeClass.what << ": " << name;
            }
        }
    }
}

// The game centres a piece's outline on its mask, and both on the piece centre.
TEST_F(Pictures, PieceMasksMatchTheirOutlines) {
    for (int piece = 1; piece <= 6; ++piece) {
        std::string n = std::to_string(piece);
        // The o_ file is the outline, the plain one the mask.
        Size mask = sizeOf("res/puzzle_" + n + ".png"), outline = sizeOf("res/o_puzzle_" + n + ".png");
        EXPECT_EQ(mask.width, outline.width) << n;
        EXPECT_EQ(mask.height, outline.height) << n;
        // An even size puts the centre on a pixel boundary: 300 wide halves to 150, while 301
        // would place the edges half a pixel off the grid when centred on a whole coordinate.
        EXPECT_EQ(mask.width % 2, 0) << n;
        EXPECT_EQ(mask.height % 2, 0) << n;
    }
}

// The title backdrop covers the design space; the ground strip reaches the screen's bottom.
TEST_F(Pictures, BackdropsCoverTheDesignSpace) {
    // Art 2048 pixels wide fills 480 points, so one pixel is 0.234375 points.
    const double pointsPerPixel = 480.0 / 2048.0;
    Size backdrop = sizeOf("res/bg_intro_abc.png");
    // The factor 1.005 allows half a percent of shortfall: 2038 pixels of width still pass and
    // 2037 fail. For the height below, the limit is 1359 pixels.
    EXPECT_GE(backdrop.width * pointsPerPixel * 1.005, 480.0);
    EXPECT_GE(backdrop.height * pointsPerPixel * 1.005, 320.0);
    // The ground strip's top edge stands 16 points above the visible bottom.
    EXPECT_GE(sizeOf("res/bg0.png").height * pointsPerPixel, 16.0);
}

}  // namespace
}  // namespace assettest
