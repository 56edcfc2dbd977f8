#include "words/WordCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Text.h"
#include "words/WordTable.h"

namespace assetgen {
namespace {

constexpr double kInset = 14;
constexpr double kBottomBand = 150;
constexpr double kRightBand = 190;
const Rgb kInk = rgb(58, 52, 98);

// The band's shape in its own coordinates: square where it meets the picture, rounded at the
// card's corners.
void bandPath(cairo_t* cr, const Box& band, bool rightBand) {
    double r = kCardRadius, x = 0, y = 0, w = band.width, h = band.height;
    cairo_new_sub_path(cr);
    if (rightBand) {
        cairo_move_to(cr, x, y);
        cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
        cairo_line_to(cr, x, h);
    } else {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, w, y);
        cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    }
    cairo_close_path(cr);
}

// One font size for both forms of a word, so the small band matches the capital one.
double bandFontSize(cairo_t* cr, const std::string& written, const Box& band) {
    double maxWidth = band.width - 56, capHeight = 84;
    double a = fitFontSize(cr, upperCase(written), maxWidth, capHeight, 200);
    double b = fitFontSize(cr, lowerCase(written), maxWidth, 200, 200);
    return std::min(a, b);
}

// The first letter's colour, dark enough to read on white.
Rgb initialColour(int number) {
    if ((number - 1) % 8 == 3) return rgb(236, 150, 0);
    return darker(wordColour(number), 0.15);
}

// A band along the right edge holds the letters one above the other, each upright.
void drawStackedText(cairo_t* cr, int number, const Box& band, bool capitals) {
    std::string written = word(number).written;
    std::string text = capitals ? upperCase(written) : lowerCase(written);
    double pitch = (band.height - 60) / double(text.size());
    setFont(cr, std::min(pitch * 1.02, band.width * 0.78));
    double capHeight = measureText(cr, "H").height, xHeight = measureText(cr, "x").height;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string letter = text.substr(i, 1);
        double middle = 30 + pitch * (double(i) + 0.5);
        double baseline = middle + (capitals ? capHeight : xHeight) / 2;
        InkBox box = measureText(cr, letter);
        cairo_move_to(cr, band.width / 2 - box.advance / 2, baseline);
        cairo_text_path(cr, letter.c_str());
        setColour(cr, i == 0 ? initialColour(number) : kInk);
        cairo_fill(cr);
    }
}

// The word in the band, its first letter in the word's colour; baseline shared by both forms.
void drawBandText(cairo_t* cr, int number, const Box& band, bool capitals) {
    if (band.height > band.width) {
        drawStackedText(cr, number, band, capitals);
        return;
    }
    std::string written = word(number).written;
    double size = bandFontSize(cr, written, band);
    setFont(cr, size);
    std::string text = capitals ? upperCase(written) : lowerCase(written);
    double capHeight = measureText(cr, "H").height;
    InkBox box = measureText(cr, text);
    double x = band.width / 2 - box.advance / 2;
    double baseline = band.height / 2 + capHeight / 2 - (capitals ? 0 : 4);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.substr(0, 1).c_str());
    setColour(cr, initialColour(number));
    cairo_fill(cr);
    double first = measureText(cr, text.substr(0, 1)).advance;
    cairo_move_to(cr, x + first, baseline);
    cairo_text_path(cr, text.substr(1).c_str());
    setColour(cr, kInk);
    cairo_fill(cr);
}

void drawBand(cairo_t* cr, int number, const Box& band, bool rightBand, bool capitals) {
    bandPath(cr, band, rightBand);
    setColour(cr, rgb(255, 255, 255));
    cairo_fill(cr);
    drawBandText(cr, number, band, capitals);
}

}  // namespace

CardLayout cardLayout(int number) {
    CardLayout layout;
    layout.rightBand = number == 74;
    if (layout.rightBand) {
        layout.picture = {kInset, kInset, kCardWidth - kRightBand - kInset, kCardHeight - 2 * kInset};
        layout.band = {kCardWidth - kRightBand, 0, kRightBand, kCardHeight};
    } else {
        layout.picture = {kInset, kInset, kCardWidth - 2 * kInset, kCardHeight - kBottomBand - kInset};
        layout.band = {0, kCardHeight - kBottomBand, kCardWidth, kBottomBand};
    }
    return layout;
}

void drawCard(Canvas& canvas, const std::filesystem::path& emojiDir, int number) {
    cairo_t* cr = canvas.cr();
    CardLayout layout = cardLayout(number);
    Rgb colour = wordColour(number);
    roundedRect(cr, 0, 0, kCardWidth, kCardHeight, kCardRadius);
    setColour(cr, rgb(255, 255, 255));
    cairo_fill(cr);
    // The picture panel: a soft wash of the word's colour with a glow behind the art.
    const Box& p = layout.picture;
    roundedRect(cr, p.x, p.y, p.width, p.height, kCardRadius - kInset);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    verticalGradient(cr, p.y, p.y + p.height, lighter(colour, 0.74), lighter(colour, 0.5));
    cairo_fill(cr);
    double size = std::min(p.width, p.height) - 40;
    double cx = p.x + p.width / 2, cy = p.y + p.height / 2;
    radialGradient(cr, cx, cy, size * 0.62, lighter(colour, 0.9), lighter(colour, 0.66));
    circlePath(cr, cx, cy, size * 0.62);
    cairo_fill(cr);
    cairo_restore(cr);
    Canvas art(kCardWidth, kCardHeight);
    drawWordArt(art.cr(), emojiDir, number, cx - size / 2, cy - size / 2, size);
    paintWithShadow(canvas, art, Shadow{0, 8, 12, 0.25, rgb(30, 40, 70)});
    cairo_save(cr);
    cairo_translate(cr, layout.band.x, layout.band.y);
    drawBand(cr, number, layout.band, layout.rightBand, true);
    cairo_restore(cr);
}

void drawSmallBand(Canvas& canvas, int number) {
    CardLayout layout = cardLayout(number);
    drawBand(canvas.cr(), number, layout.band, layout.rightBand, false);
}

}  // namespace assetgen
