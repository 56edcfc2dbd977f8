#include "common/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assetgen {

std::filesystem::path andikaFile(bool bold) {
    return bold ? "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
                : "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

namespace {

// FreeType faces are not shared between threads: every worker holds a set of its own. cairo
// keeps a face in its caches after the last text drawn with it, so a set is never freed: a
// worker that ends hands its set back for the next one (a freed face whose address came back
// made the text of a later picture depend on which pictures ran before it).
struct ThreadFonts {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};

    ThreadFonts() {
        if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType failed to start");
    }
    cairo_font_face_t* face(bool bold) {
        int i = bold ? 1 : 0;
        if (!cairoFaces[i]) {
            std::string file = andikaFile(bold).string();
            if (FT_New_Face(library, file.c_str(), 0, &faces[i]))
                throw std::runtime_error("cannot open the font " + file);
            cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(faces[i], 0);
        }
        return cairoFaces[i];
    }
};

struct FontPool {
    std::mutex lock;
    std::vector<ThreadFonts*> idle;
};

FontPool& fontPool() {
    static FontPool* pool = new FontPool;  // lives as long as cairo's caches
    return *pool;
}

struct FontLease {
    ThreadFonts* fonts = nullptr;
    FontLease() {
        std::lock_guard<std::mutex> hold(fontPool().lock);
        if (fontPool().idle.empty()) {
            fonts = new ThreadFonts;
        } else {
            fonts = fontPool().idle.back();
            fontPool().idle.pop_back();
        }
    }
    ~FontLease() {
        std::lock_guard<std::mutex> hold(fontPool().lock);
        fontPool().idle.push_back(fonts);
    }
};

ThreadFonts& threadFonts() {
    thread_local FontLease lease;
    return *lease.fonts;
}

}  // namespace

void setFont(cairo_t* cr, double sizePx, bool bold) {
    cairo_set_font_face(cr, threadFonts().face(bold));
    cairo_set_font_size(cr, sizePx);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

InkBox measureText(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    InkBox box = measureText(cr, text);
    cairo_move_to(cr, cx - box.x - box.width / 2, cy - box.y - box.height / 2);
    cairo_text_path(cr, text.c_str());
}

void baselineTextPath(cairo_t* cr, const std::string& text, double x, double y, bool centred) {
    InkBox box = measureText(cr, text);
    cairo_move_to(cr, centred ? x - box.advance / 2 : x, y);
    cairo_text_path(cr, text.c_str());
}

double fitFontSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight,
                   double maxSize, bool bold) {
    setFont(cr, 100, bold);
    InkBox box = measureText(cr, text);
    double scale = 1e9;
    if (box.width > 0) scale = std::min(scale, maxWidth / box.width);
    if (box.height > 0) scale = std::min(scale, maxHeight / box.height);
    double size = std::min(maxSize, 100 * scale);
    setFont(cr, size, bold);
    return size;
}

}  // namespace assetgen
