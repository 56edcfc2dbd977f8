/*
 * Keeps glyph bitmaps in one shared texture and remembers where each lies. On a miss, find()
 * rasterises the glyph, has place() reserve a spot on the current shelf, uploads it and stores its
 * texture coordinates and its size in points. Space is never freed glyph by glyph: when place()
 * fails, find() returns null, and reset() empties the whole texture. The GL context must be
 * current whenever an atlas is made, filled, reset or destroyed.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "platform/sdl/GlTextures.h"

namespace desktop {

namespace {
constexpr int kPadding = 1;          // transparent pixels between glyphs, against bleeding
constexpr float kMaxEmPixels = 256;  // bigger text is scaled up from this size
constexpr GLenum kFormat = GL_LUMINANCE_ALPHA;
constexpr size_t kTexelBytes = 2;
}  // namespace

// The code point takes the upper 32 bits and the density the lower, so no two pairs collide before
// hashing.
size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(key.font);
    h ^= std::hash<uint64_t>()((uint64_t(key.codepoint) << 32) | key.density) + 0x9e3779b9 +
         (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas(int side) : side_(side) {
    std::vector<uint8_t> clear(size_t(side) * size_t(side) * kTexelBytes, 0);
    texture_ = makeGlTexture(side, side, clear.data(), kFormat);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) gl.DeleteTextures(1, &texture_);
}

float GlyphAtlas::quantiseDensity(float pixelsPerPoint, float fontSize) {
    // Written as a negation so that NaN, too, falls back to 1.
    if (!(pixelsPerPoint > 0) || !std::isfinite(pixelsPerPoint)) pixelsPerPoint = 1;
    // Rounds up to half steps, so that glyphs are shrunk rather than enlarged: 1.2 gives 1.5. The
    // em limit may then lower it: at 3 pixels per point a 100-point font is held to 2.56.
    float density = std::ceil(pixelsPerPoint * 2) / 2;
    if (fontSize > 0) density = std::min(density, std::max(0.5f, kMaxEmPixels / fontSize));
    return std::max(density, 0.5f);
}

// Every Glyph pointer handed out by find() dangles after this, since the map entries are
// destroyed.
void GlyphAtlas::reset() {
    // Old glyphs must not show through the padding of the new ones (linear filtering reads it).
    std::vector<uint8_t> clear(size_t(side_) * size_t(side_) * kTexelBytes, 0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side_, side_, kFormat, GL_UNSIGNED_BYTE, clear.data());
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++resets_;
}

// Every glyph keeps a transparent border on all four sides, the texture's edges included,
// so that linear filtering at its edges reads nothing of its neighbours.
bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    if (width + 2 * kPadding > side_ || height + 2 * kPadding > side_) return false;
    if (shelfX_ + kPadding + width + kPadding > side_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + kPadding + height + kPadding > side_) return false;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    // Only the left padding is added, as the next glyph's left padding also serves as this one's
    // right. From an empty shelf, a glyph 10 wide covers texels 1 to 10, shelfX_ becomes 11 and
    // the next glyph starts at 12.
    shelfX_ += kPadding + width;
    shelfHeight_ = std::max(shelfHeight_, kPadding + height);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::find(engine::Font& font, uint32_t codepoint, float density) {
    Key key{&font, codepoint, uint32_t(std::lround(density * 8))};
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;

    Glyph glyph;
    engine::GlyphBitmap bitmap;
    // A glyph that fails to rasterise or has no pixels is stored as empty, so the font is not
    // asked for it again.
    if (font.rasterize(codepoint, density, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        int x = 0, y = 0;
        if (!place(bitmap.width, bitmap.height, x, y)) {
            if (glyphs_.empty()) {
                // Even an empty atlas cannot hold it: draw nothing for it from now on.
                engine::warnOnce("glyph-too-big", "a glyph is too big for the text atlas");
                return &glyphs_.emplace(key, glyph).first->second;
            }
            // Nothing is stored here, so the same request rasterises again after reset().
            return nullptr;
        }
        scratch_.resize(size_t(bitmap.width) * size_t(bitmap.height) * kTexelBytes);
        for (size_t i = 0; i < bitmap.alpha.size(); ++i)
            std::fill_n(scratch_.begin() + ptrdiff_t(i * kTexelBytes), kTexelBytes,
                        bitmap.alpha[i]);
        gl.BindTexture(GL_TEXTURE_2D, texture_);
        // Rows are packed at two bytes a texel: a glyph 3 wide has 6-byte rows, which GL's default
        // alignment of 4 would read as 8.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, kFormat,
                         GL_UNSIGNED_BYTE, scratch_.data());
        float side = float(side_);
        glyph.u0 = float(x) / side;
        glyph.v0 = float(y) / side;
        glyph.u1 = float(x + bitmap.width) / side;
        glyph.v1 = float(y + bitmap.height) / side;
        // Pixels divided by density give points: 30 pixels at 1.5 are 20 points.
        glyph.left = float(bitmap.left) / density;
        glyph.top = float(bitmap.top) / density;
        glyph.width = float(bitmap.width) / density;
        glyph.height = float(bitmap.height) / density;
        glyph.empty = false;
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace desktop
