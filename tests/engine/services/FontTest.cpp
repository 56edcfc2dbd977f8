/*
 * Checks font metrics, glyph rasterizing, the handling of unusable font files and UTF-8 decoding.
 * Metrics are in points and depend on the size asked for, while bitmaps are in pixels and also
 * depend on a density. The tests that need a real font skip themselves where it is not installed;
 * the others bring their own input.
 */
#include "ServiceTestSupport.h"
#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"

using engine::Font;
using namespace services_test;

namespace {
constexpr const char* kAndika = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";
}

TEST(Font, AndikaMetricsAreInPoints) {
    if (!fs::exists(kAndika)) GTEST_SKIP() << "fonts-sil-andika is not installed";
    auto font = Font::get(kAndika, 40);
    ASSERT_TRUE(font->valid());
    // Compares the handles themselves: the same file and size must yield the same font object.
    EXPECT_EQ(Font::get(kAndika, 40), font) << "cached by file and size";
    const auto& capitalA = font->glyph('A');
    const auto& smallI = font->glyph('i');
    EXPECT_GT(capitalA.advance, smallI.advance);
    EXPECT_GT(capitalA.width, 0);
    EXPECT_GT(font->ascender(), 0);
    // The descender is a positive distance below the baseline, which is why it is added, not
    // subtracted, in the line height check.
    EXPECT_GT(font->descender(), 0);
    EXPECT_GE(font->lineHeight(), font->ascender() + font->descender() - 0.01f);
    // A capital stands about as high as the ascender, never above a whole em.
    EXPECT_GT(capitalA.bearingY, 20);
    EXPECT_LT(capitalA.bearingY, 40);

    auto half = Font::get(kAndika, 20);
    EXPECT_NE(half, font);
    // Metrics scale in proportion to size, so doubling those at 20 points gives those at 40.
    EXPECT_NEAR(half->glyph('A').advance * 2, capitalA.advance, 1e-3);
    EXPECT_NEAR(half->ascender() * 2, font->ascender(), 1e-3);
}

TEST(Font, RasterizesAtTheRequestedDensity) {
    if (!fs::exists(kAndika)) GTEST_SKIP() << "fonts-sil-andika is not installed";
    auto font = Font::get(kAndika, 30);
    engine::GlyphBitmap bitmap;
    ASSERT_TRUE(font->rasterize('A', 2.0f, bitmap));
    const auto& metrics = font->glyph('A');
    // Two pixels to the point doubles the metrics; the tolerance leaves room for rounding outlines
    // to whole pixels.
    EXPECT_NEAR(bitmap.width, metrics.width * 2, 3);
    EXPECT_NEAR(bitmap.height, metrics.height * 2, 3);
    EXPECT_NEAR(bitmap.top, metrics.bearingY * 2, 2);
    ASSERT_EQ(bitmap.alpha.size(), size_t(bitmap.width) * size_t(bitmap.height));
    EXPECT_NE(std::count(bitmap.alpha.begin(), bitmap.alpha.end(), 255), 0);
    // A space succeeds with no pixels. The same bitmap is passed again, so the coverage of the
    // letter before it must be cleared.
    ASSERT_TRUE(font->rasterize(' ', 2.0f, bitmap));
    EXPECT_TRUE(bitmap.alpha.empty());
    EXPECT_FALSE(font->rasterize('A', 0.0f, bitmap));
}

TEST(Font, MissingFontIsEmptyAndWarnedOnce) {
    EventCapture events;
    TempDir root;
    writeFile(root / "fonts/broken.ttf", "not a font");
    // The two relative names are looked up under this root; the absolute one lies outside it.
    engine::Resources::shared().setRoot(root.path());
    for (const char* file : {"fonts/missing.ttf", "fonts/broken.ttf", "/nowhere/font.ttf"}) {
        SCOPED_TRACE(file);
        events.clear();
        auto font = Font::get(file, 24);
        // A second size of the same bad file must not warn again, so the count below stays at one.
        Font::get(file, 32);
        EXPECT_FALSE(font->valid());
        EXPECT_EQ(font->ascender(), 0);
        EXPECT_EQ(font->lineHeight(), 0);
        EXPECT_EQ(font->glyph('A').advance, 0);
        EXPECT_EQ(font->kerning('A', 'V'), 0);
        engine::GlyphBitmap bitmap;
        EXPECT_FALSE(font->rasterize('A', 1, bitmap));
        EXPECT_EQ(events.warnings().size(), 1u);
    }
    // The resources object is shared by the whole process, so the root is reset for later tests.
    engine::Resources::shared().setRoot({});
}

TEST(Font, DecodesUtf8) {
    // The Unicode replacement character, which stands in for input that cannot be decoded.
    constexpr uint32_t bad = 0xFFFD;
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // A sequence cut short gives one replacement for its valid beginning, so E2 82 yields one.
    // Where the second byte is already not allowed, as in ED A0 80, every byte yields its own.
    // Some literals are split before the letter a because it would otherwise be read as part of
    // the hex escape.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x90\xB1", {0x1F431}},
        {"\xFF"
         "a",
         {bad, 'a'}},
        {"\xC0\xAF", {bad, bad}},  // overlong
        {"\xE2\x82"
         "a",
         {bad, 'a'}},                                // cut short
        {"\xED\xA0\x80", {bad, bad, bad}},           // a surrogate
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},  // past U+10FFFF
        {"\xE2\x82", {bad}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Font::decodeUtf8(c.text), c.codepoints) << c.text;
}
