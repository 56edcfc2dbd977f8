// Big chunky white letters for the jumping row ("res/grobo_%i.png", "res/l_grobo_%i.png").
// White and light greys only: the game tints them, so the greys become darker shades.

#include <cairo.h>

#include <cmath>
#include <string>

#include "Registry.h"
#include "common/Paint.h"
#include "common/Pictures.h"
#include "common/Text.h"
#include "letters/StrokeTable.h"

namespace assetgen {
namespace {

constexpr double kFontPixels = 225;  // capital pictures about 230 px (54 points) high
constexpr double kEmbolden = 22;     // extra weight stroked around the glyph: rounder, chunkier
constexpr double kRing = 10;         // grey outline ring
constexpr double kPad = kEmbolden / 2 + kRing + 14;
const Shadow kGroboShadow{0, 8, 10, 0.3, rgb(30, 30, 60)};

InkBox glyphBox(const std::string& text) {
    Canvas probe(8, 8);
    setFont(probe.cr(), kFontPixels);
    return measureText(probe.cr(), text);
}

void drawGrobo(Canvas& canvas, const std::string& text, const InkBox& box) {
    double ox = kPad - box.x, oy = kPad - box.y;  // baseline origin inside the picture
    Canvas letter(canvas.width(), canvas.height());
    cairo_t* cr = letter.cr();
    setFont(cr, kFontPixels);
    auto glyph = [&] {
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, text.c_str());
    };
    glyph();
    setColour(cr, rgb(150, 150, 162));
    cairo_set_line_width(cr, kEmbolden + 2 * kRing);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The body: white at the top fading to a light grey at the bottom, for a rounded look.
    glyph();
    cairo_set_line_width(cr, kEmbolden);
    verticalGradient(cr, oy + box.y, oy + box.y + box.height, rgb(255, 255, 255), rgb(214, 214, 226));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    paintWithShadow(canvas, letter, kGroboShadow);
}

void groboPictures(const Context& context) {
    std::vector<Picture> pictures;
    for (int form = 0; form < 2; ++form)
        for (int letter = 1; letter <= kLetterCount; ++letter) {
            bool capital = form == 0;
            std::string text(1, letterChar(letter, capital));
            InkBox box = glyphBox(text);
            int w = static_cast<int>(std::ceil(box.width + 2 * kPad));
            int h = static_cast<int>(std::ceil(box.height + 2 * kPad + kGroboShadow.dy));
            pictures.push_back({(capital ? "res/grobo_" : "res/l_grobo_") + std::to_string(letter) + ".png", w, h,
                                [=](Canvas& c) { drawGrobo(c, text, box); }});
        }
    renderPictures(context, pictures);
}

const bool registered = registerGenerator("grobo", groboPictures);

}  // namespace
}  // namespace assetgen
