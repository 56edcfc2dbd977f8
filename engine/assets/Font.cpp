#include "engine/assets/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Glyph bitmaps bigger than this many pixels per em are refused (a runaway scale).
constexpr float kMaxRasterSize = 2048;

// The FreeType library and the fonts made from it; the fonts go first at exit.
struct FontRegistry {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, float>, RefPtr<Font>> fonts;

    FontRegistry() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FontRegistry() {
        fonts.clear();
        if (library) FT_Done_FreeType(library);
    }
};

FontRegistry& registry() {
    static FontRegistry instance;
    return instance;
}

std::optional<std::filesystem::path> fontPath(const std::string& file) {
    // Fonts may also be named by an absolute path (a system font).
    if (std::filesystem::path(file).is_absolute()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return std::filesystem::path(file);
        warnOnce("missing:" + file, "missing file: " + file);
        return std::nullopt;
    }
    return Resources::shared().resolve(file);
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    float pointsPerUnit = 0;
    FT_F26Dot6 rasterSize = 0;  // the char size last set on the face
    std::unordered_map<uint32_t, GlyphMetrics> glyphs;
    GlyphMetrics none;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

RefPtr<Font> Font::get(const std::string& file, float size) {
    if (!std::isfinite(size) || size < 0) size = 0;
    auto& fonts = registry().fonts;
    auto key = std::make_pair(file, size);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    auto font = RefPtr<Font>::adopt(new Font(file, size));
    fonts.emplace(key, font);
    return font;
}

Font::Font(std::string file, float size)
    : impl_(std::make_unique<Impl>()), file_(std::move(file)), size_(size) {
    FT_Library library = registry().library;
    auto path = fontPath(file_);
    if (!path || !library) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path->c_str(), 0, &face) != 0) {
        warnOnce("font:" + file_, "cannot read font: " + file_);
        return;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        warnOnce("font:" + file_, "not a scalable font: " + file_);
        FT_Done_Face(face);
        return;
    }
    impl_->face = face;
    // Metrics come from the outlines in font units, so 1 point of size is 1 unit of layout.
    impl_->pointsPerUnit = size_ / float(face->units_per_EM);
}

Font::~Font() = default;

bool Font::valid() const {
    return impl_->face != nullptr;
}

float Font::ascender() const {
    return valid() ? impl_->face->ascender * impl_->pointsPerUnit : 0;
}

float Font::descender() const {
    return valid() ? -impl_->face->descender * impl_->pointsPerUnit : 0;
}

float Font::lineHeight() const {
    return valid() ? impl_->face->height * impl_->pointsPerUnit : 0;
}

const GlyphMetrics& Font::glyph(uint32_t codepoint) {
    if (!valid()) return impl_->none;
    auto [entry, inserted] = impl_->glyphs.try_emplace(codepoint);
    GlyphMetrics& metrics = entry->second;
    if (!inserted) return metrics;
    FT_Face face = impl_->face;
    metrics.glyphIndex = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, metrics.glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        const FT_Glyph_Metrics& units = face->glyph->metrics;
        float scale = impl_->pointsPerUnit;
        metrics.advance = units.horiAdvance * scale;
        metrics.bearingX = units.horiBearingX * scale;
        metrics.bearingY = units.horiBearingY * scale;
        metrics.width = units.width * scale;
        metrics.height = units.height * scale;
    }
    return metrics;
}

float Font::kerning(uint32_t left, uint32_t right) {
    if (!valid() || !FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(impl_->face, glyph(left).glyphIndex, glyph(right).glyphIndex,
                       FT_KERNING_UNSCALED, &delta) != 0)
        return 0;
    return delta.x * impl_->pointsPerUnit;
}

bool Font::rasterize(uint32_t codepoint, float pixelsPerPoint, GlyphBitmap& out) {
    out = GlyphBitmap{};
    float pixels = size_ * pixelsPerPoint;
    if (!valid() || !(pixels > 0) || pixels > kMaxRasterSize) return false;
    FT_Face face = impl_->face;
    auto charSize = FT_F26Dot6(std::lround(pixels * 64));
    if (impl_->rasterSize != charSize) {
        if (FT_Set_Char_Size(face, 0, charSize, 72, 72) != 0) return false;
        impl_->rasterSize = charSize;
    }
    // Unhinted, so the shapes scale exactly like the metrics used for layout.
    if (FT_Load_Glyph(face, glyph(codepoint).glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.alpha.resize(size_t(out.width) * size_t(out.height));
    // A negative pitch means the rows are stored bottom-up from the buffer's start.
    const unsigned char* row = bitmap.buffer;
    if (bitmap.pitch < 0) row -= ptrdiff_t(bitmap.pitch) * (out.height - 1);
    for (int y = 0; y < out.height; ++y, row += bitmap.pitch) {
        uint8_t* target = out.alpha.data() + size_t(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                target[x] = row[x];
            else
                target[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return true;
}

std::vector<uint32_t> Font::decodeUtf8(const std::string& text) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t size = text.size();
    for (size_t i = 0; i < size;) {
        unsigned lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length, first code point bits and the allowed range of the second byte, which
        // shuts out overlong forms, surrogates and values past U+10FFFF.
        int length = 0;
        uint32_t codepoint = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codepoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codepoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codepoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        size_t used = 1;
        bool complete = length > 0;
        for (int k = 1; complete && k < length; ++k) {
            unsigned next = i + k < size ? bytes[i + k] : 0;
            unsigned min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
            if (next < min || next > max) {
                complete = false;
                break;
            }
            codepoint = codepoint << 6 | (next & 0x3F);
            ++used;
        }
        // An invalid sequence becomes one replacement for its longest valid beginning.
        out.push_back(complete ? codepoint : kReplacement);
        i += used;
    }
    return out;
}

}  // namespace engine
