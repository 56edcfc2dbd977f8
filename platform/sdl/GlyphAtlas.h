#pragma once
// Glyph bitmaps from FreeType, packed into one texture in rows (shelves). Each glyph is kept per
// font, code point and pixel density, as premultiplied white: the coverage as both luminance
// and alpha, which the shader reads as coverage in every channel, so text draws through the
// same shader and blending as pictures at half the memory of RGBA. When the texture is full
// the atlas starts over; the renderer draws what it has batched first.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/Font.h"
#include "platform/sdl/GlFunctions.h"

namespace desktop {

class GlyphAtlas {
  public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the bitmap's top row
        float left = 0, top = 0;               // bitmap offset from the pen, points
        float width = 0, height = 0;           // points
        bool empty = true;                     // a space, or nothing to draw
    };

    explicit GlyphAtlas(int side = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    GLuint texture() const { return texture_; }
    // The density a glyph is rasterised at for `pixelsPerPoint` (quantised, so a label being
    // zoomed makes a handful of sizes, not one per frame).
    static float quantiseDensity(float pixelsPerPoint, float fontSize);

    // The glyph, rasterised on first use; null when the atlas is full (the caller flushes what
    // it drew, calls reset and asks again).
    const Glyph* find(engine::Font& font, uint32_t codepoint, float density);
    void reset();
    int resets() const { return resets_; }

  private:
    struct Key {
        const engine::Font* font;
        uint32_t codepoint;
        uint32_t density;  // pixels per point × 8
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    bool place(int width, int height, int& x, int& y);

    int side_;
    GLuint texture_ = 0;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int resets_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace desktop
