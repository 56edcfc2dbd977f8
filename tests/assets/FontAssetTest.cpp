// The game's font file loads with the engine's font loader and has every letter the labels
// show, capital and small.

#include <gtest/gtest.h>

#include <string>

#include "AssetFiles.h"
#include "engine/assets/Font.h"

namespace assettest {
namespace {

TEST(FontAsset, GameFontLoadsWithEveryLetter) {
    auto font = engine::Font::get(resolve("fonts/GROBOLDpro.ttf").string(), 100);
    ASSERT_TRUE(font && font->valid());
    EXPECT_GT(font->ascender(), 50);
    std::string missing;
    for (char c = 'A'; c <= 'Z'; ++c)
        for (char letter : {c, static_cast<char>(c - 'A' + 'a')}) {
            const engine::GlyphMetrics& glyph = font->glyph(static_cast<uint32_t>(letter));
            if (glyph.glyphIndex == 0 || glyph.width <= 0 || glyph.advance <= 0) missing += letter;
        }
    EXPECT_TRUE(missing.empty()) << "no glyph for: " << missing;
}

}  // namespace
}  // namespace assettest
