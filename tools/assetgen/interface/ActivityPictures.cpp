// Small pictures of the activities: the tracing circles, the pointing hand, the spelling slot
// and tile, and the stickers and bonus pictures (emoji art with a white sticker border).

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Registry.h"
#include "common/Emoji.h"
#include "common/Pictures.h"
#include "interface/Style.h"

namespace assetgen {
namespace {

// Checkpoint circles: 24 points, a little wider than the letter's stroke.
void checkpointCircle(Canvas& canvas, bool pink) {
    double s = canvas.width(), r = s * 0.4;
    withShadow(canvas, Shadow{0, s * 0.04, int(s * 0.06), 0.3, rgb(40, 30, 80)}, [&](cairo_t* cr) {
        circlePath(cr, s / 2, s / 2 - s * 0.02, r);
        setColour(cr, pink ? rgb(255, 255, 255) : rgb(150, 140, 210));
        cairo_fill(cr);
        circlePath(cr, s / 2, s / 2 - s * 0.02, r * 0.8);
        if (pink) verticalGradient(cr, s * 0.1, s * 0.9, rgb(255, 130, 180), rgb(236, 50, 128));
        else setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        circlePath(cr, s / 2, s / 2 - s * 0.02, r * 0.28);
        setColour(cr, pink ? rgb(255, 255, 255) : rgb(200, 194, 236));
        cairo_fill(cr);
    });
}

// A white-gloved hand pointing up; its fingertip is 16 points right of the picture's middle,
// at the top, where the game aims it.
void hand(Canvas& canvas) {
    double w = canvas.width(), h = canvas.height();
    double tipX = w / 2 + px(16), top = px(3);
    withShadow(canvas, Shadow{px(1.5), px(2.5), int(px(3)), 0.3, rgb(30, 30, 60)}, [&](cairo_t* cr) {
        auto shape = [&] {
            cairo_new_path(cr);
            // Index finger.
            roundedRect(cr, tipX - px(6.5), top, px(13), px(34), px(6.5));
            // Palm with three folded fingers and the thumb.
            roundedRect(cr, w * 0.14, h * 0.42, w * 0.72, h * 0.45, px(12));
            for (int i = 0; i < 3; ++i) circlePath(cr, tipX - px(13) - i * px(10.5) + px(2), h * 0.47, px(6.4));
            // The thumb leans on the palm's edge, so it and its shadow stay inside the picture.
            cairo_save(cr);
            cairo_translate(cr, w * 0.8, h * 0.62);
            cairo_rotate(cr, -0.35);
            roundedRect(cr, -px(4.5), -px(10), px(9), px(19), px(4.5));
            cairo_restore(cr);
        };
        shape();
        setColour(cr, rgb(60, 56, 96));
        cairo_set_line_width(cr, px(3.2));
        cairo_stroke(cr);
        shape();
        verticalGradient(cr, 0, h, rgb(255, 255, 255), rgb(226, 228, 240));
        cairo_fill(cr);
        // Cuff.
        roundedRect(cr, w * 0.18, h * 0.82, w * 0.64, h * 0.12, px(4));
        setColour(cr, rgb(60, 56, 96));
        cairo_fill(cr);
        roundedRect(cr, w * 0.2, h * 0.83, w * 0.6, h * 0.09, px(3));
        setColour(cr, kPink);
        cairo_fill(cr);
    });
}

// The spelling slot (40 x 44 points) and tile (58 x 64): white and greys; the game tints them
// grey or in the word's colour and writes the letter on them.
void letterSquare(Canvas& canvas, bool tile) {
    double w = canvas.width(), h = canvas.height(), m = w * 0.06;
    withShadow(canvas, Shadow{0, h * 0.04, int(h * 0.06), tile ? 0.35 : 0.25, rgb(40, 30, 80)}, [&](cairo_t* cr) {
        roundedRect(cr, m, m * 0.6, w - 2 * m, h - 2.4 * m, w * 0.22);
        setColour(cr, rgb(190, 190, 190));
        cairo_fill(cr);
        roundedRect(cr, m, m * 0.6, w - 2 * m, h - 2.4 * m - h * 0.06, w * 0.22);
        verticalGradient(cr, 0, h, rgb(255, 255, 255), rgb(226, 226, 226));
        cairo_fill(cr);
        roundedRect(cr, m + w * 0.1, m + h * 0.06, w - 2 * m - w * 0.2, h * 0.12, h * 0.06);
        setColour(cr, rgb(255, 255, 255), 0.8);
        cairo_fill(cr);
    });
}

const char* const kStickers[44] = {
    "1f431", "1f42d", "1f439", "1f43c", "1f42f", "1f981", "1f42e", "1f437", "1f435", "1f427", "1f424",
    "1f986", "1f41d", "1f98b", "1f41e", "1f419", "1f420", "1f42c", "1f433", "1f992", "1f418", "1f994",
    "1f40c", "1f996", "1f9a5", "1f9a9", "1f99c", "1f9a6", "1f99a", "1f9ad", "1f41b", "1f308", "1f33b",
    "1f340", "1f344", "1f353", "1f680", "1f3c6", "1f451", "1f48e", "1f381", "1f389", "1f3a8", "1f43e"};
const char* const kStars[8] = {"2b50", "1f31f", "2728", "1f4ab", "1f929", "1fa84", "1f3c5", "1f320"};
const char* const kCandy[8] = {"1f36c", "1f361", "1f36b", "1f382", "1f36a", "1f9c1", "1f370", "1f368"};
const char* const kHearts[8] = {"1fa77", "1f9e1", "1f49b", "1f49a", "1f499", "1f49c", "1f496", "1f49d"};

void emojiPicture(Canvas& canvas, const std::filesystem::path& emojiDir, const char* code, bool sticker) {
    double s = canvas.width(), border = sticker ? s * 0.055 : s * 0.04;
    Canvas art(canvas.width(), canvas.height());
    std::filesystem::path svg = findEmoji(emojiDir, code);
    double inset = border + s * 0.06;
    if (svg.empty() || !drawSvg(art.cr(), svg, inset, inset - s * 0.02, s - 2 * inset)) {
        std::fprintf(stderr, "assetgen: warning: no emoji %s; drawing a star instead\n", code);
        starPath(art.cr(), s / 2, s / 2, s * 0.4, s * 0.18);
        setColour(art.cr(), kYellow);
        cairo_fill(art.cr());
    }
    paintSticker(canvas, art, border, Shadow{0, s * 0.03, int(s * 0.05), 0.3, rgb(40, 30, 80)});
}

void activityPictures(const Context& context) {
    std::vector<Picture> p = {
        {"res/circle_white.png", pixels(24), pixels(24), [](Canvas& c) { checkpointCircle(c, false); }},
        {"res/circle_pink.png", pixels(24), pixels(24), [](Canvas& c) { checkpointCircle(c, true); }},
        {"res/cat_hand.png", pixels(56), pixels(64), hand},
        {"res/image_spelling_small.png", pixels(40), pixels(44), [](Canvas& c) { letterSquare(c, false); }},
        {"res/image_spelling_big.png", pixels(58), pixels(64), [](Canvas& c) { letterSquare(c, true); }},
    };
    const std::filesystem::path& dir = context.emojiDir;
    for (int i = 0; i < 44; ++i)
        p.push_back({"res/sticker_" + std::to_string(i + 1) + ".png", pixels(46), pixels(46),
                     [&dir, i](Canvas& c) { emojiPicture(c, dir, kStickers[i], true); }});
    const char* const* bonus[3] = {kStars, kCandy, kHearts};
    const char* kinds[3] = {"star", "candy", "heart"};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 8; ++i)
            p.push_back({std::string("res/bonus_") + kinds[kind] + "_" + std::to_string(i + 1) + ".png", pixels(30),
                         pixels(30), [&dir, code = bonus[kind][i]](Canvas& c) { emojiPicture(c, dir, code, false); }});
    renderPictures(context, p);
}

const bool registered = registerGenerator("activities", activityPictures);

}  // namespace
}  // namespace assetgen
