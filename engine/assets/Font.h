#pragma once
// A TTF font at one size, with real FreeType metrics (in points) for layout, and glyph
// bitmaps for renderers. A missing or unreadable font file gives an empty font whose glyphs
// have no size (warned once), so labels still lay out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

struct GlyphMetrics {
    uint32_t glyphIndex = 0;
    float advance = 0;   // pen advance in points
    float bearingX = 0;  // left edge of the bitmap from the pen, points
    float bearingY = 0;  // top edge of the bitmap above the baseline, points
    float width = 0;     // bitmap size in points
    float height = 0;
};

struct GlyphBitmap {
    int width = 0, height = 0;  // pixels
    int left = 0, top = 0;      // pixel offsets of the bitmap from the pen, top above baseline
    std::vector<uint8_t> alpha; // width × height coverage, rows top to bottom
};

class Font : public Ref {
public:
    // Cached by file and size.
    static RefPtr<Font> get(const std::string& file, float size);
    ~Font() override;

    const std::string& file() const { return file_; }
    float size() const { return size_; }
    bool valid() const;
    float ascender() const;   // points above the baseline
    float descender() const;  // points below the baseline (positive)
    float lineHeight() const;

    const GlyphMetrics& glyph(uint32_t codepoint);
    float kerning(uint32_t left, uint32_t right);
    // Renders a glyph at `pixelsPerPoint` times its point size.
    bool rasterize(uint32_t codepoint, float pixelsPerPoint, GlyphBitmap& out);

    // Decodes UTF-8 into code points (invalid bytes become U+FFFD).
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    Font(std::string file, float size);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    float size_;
};

}  // namespace engine
