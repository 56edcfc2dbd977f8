// Big picture tiles: the hub's row (worlds and activities, in capitals and small letters, and
// the promotional tile), the tracing mode buttons, the flashcard set buttons and the more-games
// tiles.

#include <cairo.h>

#include <cmath>
#include <string>

#include "Registry.h"
#include "common/Emoji.h"
#include "common/Pictures.h"
#include "common/Text.h"
#include "interface/Style.h"

namespace assetgen {
namespace {

// Hub tiles: 180 x 165 points, 200 points apart in the scroll row; the row fits between the
// home button and the capitals switch on a 270-point-high screen.
const int kTileWidth = pixels(180), kTileHeight = pixels(165);

std::string cased(const std::string& text, bool capitals) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(capitals ? std::toupper(c) : std::tolower(c));
    return out;
}

void emoji(cairo_t* cr, const std::filesystem::path& dir, const char* code, double cx, double cy, double size) {
    std::filesystem::path svg = findEmoji(dir, code);
    if (!svg.empty()) drawSvg(cr, svg, cx - size / 2, cy - size / 2, size);
}

// A letter block like the spelling tiles.
void letterBlock(cairo_t* cr, const std::string& letter, double cx, double cy, double size, Rgb colour,
                 double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    roundedRect(cr, -size / 2, -size / 2 + size * 0.06, size, size, size * 0.22);
    setColour(cr, darker(colour, 0.25));
    cairo_fill(cr);
    roundedRect(cr, -size / 2, -size / 2, size, size, size * 0.22);
    verticalGradient(cr, -size / 2, size / 2, lighter(colour, 0.2), colour);
    cairo_fill(cr);
    drawLabel(cr, letter, 0, 0, size * 0.7, rgb(255, 255, 255), darker(colour, 0.3), size * 0.05);
    cairo_restore(cr);
}

void hills(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    cairo_move_to(cr, x, y + h);
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        cairo_line_to(cr, x + t * w, y + h * 0.55 - h * 0.16 * std::sin(t * 2 * M_PI * 1.3 + 0.6));
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

void label(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb colour) {
    double size = fitFontSize(cr, text, w * 0.86, h * 0.16, h * 0.2);
    drawLabel(cr, text, x + w / 2, y + h * 0.87, size, rgb(255, 255, 255), darker(colour, 0.35), size * 0.14);
}

void worldTile(Canvas& canvas, int world, bool capitals) {
    Rgb colour = kWorldColours[world - 1];
    drawTile(canvas, rgb(170, 236, 255), rgb(226, 248, 255), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        hills(cr, x, y + h * 0.32, w, h * 0.45, lighter(colour, 0.45));
        hills(cr, x - w * 0.3, y + h * 0.5, w * 1.6, h * 0.5, colour);
        // A rainbow path with three letter circles.
        const Rgb bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, kViolet};
        for (int b = 0; b < 6; ++b) {
            cairo_move_to(cr, x + w * 0.06, y + h * 0.52 + b * h * 0.018);
            cairo_curve_to(cr, x + w * 0.35, y + h * 0.36 + b * h * 0.018, x + w * 0.6, y + h * 0.62 + b * h * 0.018,
                           x + w * 0.94, y + h * 0.44 + b * h * 0.018);
            setColour(cr, bands[b]);
            cairo_set_line_width(cr, h * 0.02);
            cairo_stroke(cr);
        }
        const char* letters = capitals ? "ABC" : "abc";
        const double spots[3][2] = {{0.2, 0.465}, {0.5, 0.51}, {0.8, 0.49}};
        for (int i = 0; i < 3; ++i) {
            double cx = x + w * spots[i][0], cy = y + h * spots[i][1];
            circlePath(cr, cx, cy, h * 0.085);
            setColour(cr, rgb(255, 255, 255));
            cairo_fill(cr);
            circlePath(cr, cx, cy, h * 0.07);
            setColour(cr, i == 0 ? kViolet : i == 1 ? kBlue : kGreen);
            cairo_fill(cr);
            drawLabel(cr, std::string(1, letters[i]), cx, cy, h * 0.1, rgb(255, 255, 255), rgb(255, 255, 255), 0.1);
        }
        // The world's number in a star.
        starPath(cr, x + w * 0.5, y + h * 0.2, h * 0.17, h * 0.09);
        setColour(cr, kYellow);
        cairo_fill_preserve(cr);
        setColour(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, h * 0.018);
        cairo_stroke(cr);
        drawLabel(cr, std::to_string(world), x + w * 0.5, y + h * 0.215, h * 0.13, rgb(255, 255, 255), darker(kOrange, 0.1),
                  h * 0.02);
        label(cr, cased("World ", capitals) + std::to_string(world), x, y, w, h, colour);
    });
}

void jumpTile(Canvas& canvas, const std::filesystem::path& emojiDir, bool capitals) {
    drawTile(canvas, rgb(255, 226, 140), rgb(255, 190, 90), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        cairo_rectangle(cr, x, y + h * 0.66, w, h * 0.34);
        setColour(cr, rgb(120, 200, 70));
        cairo_fill(cr);
        letterBlock(cr, capitals ? "A" : "a", x + w * 0.52, y + h * 0.53, h * 0.26, kPink);
        // The jump's arc with a cat at its top.
        double dash[] = {h * 0.03, h * 0.03};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, x + w * 0.14, y + h * 0.64);
        cairo_curve_to(cr, x + w * 0.3, y + h * 0.05, x + w * 0.74, y + h * 0.05, x + w * 0.9, y + h * 0.62);
        setColour(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, h * 0.02);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        emoji(cr, emojiDir, "1f408", x + w * 0.52, y + h * 0.2, h * 0.3);
        label(cr, cased("Jump", capitals), x, y, w, h, kOrange);
    });
}

void traceTile(Canvas& canvas, bool capitals) {
    drawTile(canvas, rgb(255, 190, 220), rgb(255, 150, 190), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        std::string letter = capitals ? "A" : "a";
        setFont(cr, h * 0.62);
        centredTextPath(cr, letter, x + w / 2, y + h * 0.41);
        setColour(cr, kInk);
        cairo_set_line_width(cr, h * 0.045);
        cairo_stroke_preserve(cr);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        // Half of it painted pink.
        centredTextPath(cr, letter, x + w / 2, y + h * 0.41);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, x, y + h * 0.41, w, h);
        setColour(cr, kPink);
        cairo_fill(cr);
        cairo_restore(cr);
        circlePath(cr, x + w * 0.72, y + h * 0.58, h * 0.05);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        circlePath(cr, x + w * 0.72, y + h * 0.58, h * 0.032);
        setColour(cr, kPink);
        cairo_fill(cr);
        label(cr, cased("Trace", capitals), x, y, w, h, kPink);
    });
}

void pieceShape(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx - s * 0.25, cy - s);
    cairo_arc(cr, cx, cy - s * 1.05, s * 0.3, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx + s, cy - s * 0.25);
    cairo_arc(cr, cx + s * 1.05, cy, s * 0.3, -M_PI * 0.65, M_PI * 0.65);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_line_to(cr, cx - s, cy + s);
    cairo_close_path(cr);
}

void puzzleTile(Canvas& canvas, bool capitals) {
    drawTile(canvas, rgb(150, 220, 255), rgb(90, 180, 250), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        const Rgb colours[] = {kYellow, kGreen, kPink};
        const double places[3][3] = {{0.3, 0.5, -0.12}, {0.64, 0.36, 0.15}, {0.66, 0.64, -0.05}};
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, x + w * places[i][0], y + h * places[i][1]);
            cairo_rotate(cr, places[i][2]);
            pieceShape(cr, 0, 0, h * 0.14);
            setColour(cr, rgb(255, 255, 255));
            cairo_set_line_width(cr, h * 0.03);
            cairo_stroke_preserve(cr);
            setColour(cr, colours[i]);
            cairo_fill(cr);
            if (i == 0) drawLabel(cr, capitals ? "A" : "a", 0, 0, h * 0.17, rgb(255, 255, 255), darker(kYellow, 0.3), h * 0.02);
            cairo_restore(cr);
        }
        label(cr, cased("Puzzle", capitals), x, y, w, h, kBlue);
    });
}

void spellTile(Canvas& canvas, const std::filesystem::path& emojiDir, bool capitals) {
    drawTile(canvas, rgb(190, 240, 150), rgb(120, 210, 90), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        emoji(cr, emojiDir, "1f431", x + w * 0.5, y + h * 0.27, h * 0.36);
        const char* letters = capitals ? "CAT" : "cat";
        const Rgb colours[] = {kViolet, kBlue, kOrange};
        for (int i = 0; i < 3; ++i)
            letterBlock(cr, std::string(1, letters[i]), x + w * (0.28 + i * 0.22), y + h * 0.6, h * 0.19, colours[i],
                        (i - 1) * 0.08);
        label(cr, cased("Spell", capitals), x, y, w, h, kGreen);
    });
}

void cardsTile(Canvas& canvas, const std::filesystem::path& emojiDir, bool capitals) {
    drawTile(canvas, rgb(220, 190, 255), rgb(170, 130, 250), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, x + w * (i == 0 ? 0.36 : 0.62), y + h * 0.42);
            cairo_rotate(cr, i == 0 ? -0.2 : 0.16);
            roundedRect(cr, -h * 0.2, -h * 0.26, h * 0.4, h * 0.52, h * 0.05);
            setColour(cr, rgb(255, 255, 255));
            cairo_fill_preserve(cr);
            setColour(cr, i == 0 ? kYellow : kBlue);
            cairo_set_line_width(cr, h * 0.025);
            cairo_stroke(cr);
            if (i == 0) drawLabel(cr, capitals ? "A" : "a", 0, 0, h * 0.32, kRed, rgb(255, 255, 255), 0.1);
            else emoji(cr, emojiDir, "1f34e", 0, 0, h * 0.3);
            cairo_restore(cr);
        }
        label(cr, cased("Cards", capitals), x, y, w, h, kViolet);
    });
}

void promoTile(Canvas& canvas, const std::filesystem::path& emojiDir) {
    drawTile(canvas, rgb(255, 240, 150), rgb(255, 200, 80), px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        const Rgb colours[] = {kRed, kBlue, kGreen};
        for (int i = 0; i < 3; ++i)
            letterBlock(cr, std::to_string(i + 1), x + w * (0.28 + i * 0.22), y + h * 0.5, h * 0.2, colours[i], (i - 1) * 0.1);
        emoji(cr, emojiDir, "1f43e", x + w * 0.5, y + h * 0.2, h * 0.2);
        label(cr, "Number Paws", x, y, w, h, kOrange);
    });
}

// Tracing mode buttons: 176 x 140 points, 200 points apart.
void modeButton(Canvas& canvas, bool expert, bool capitals) {
    Rgb top = expert ? rgb(255, 200, 110) : rgb(150, 220, 255), bottom = expert ? rgb(255, 150, 50) : rgb(80, 170, 250);
    drawTile(canvas, top, bottom, px(18), [&](cairo_t* cr, double x, double y, double w, double h) {
        if (expert) {
            roundedRect(cr, x + w * 0.18, y + h * 0.1, w * 0.64, h * 0.56, h * 0.05);
            setColour(cr, rgb(60, 110, 90));
            cairo_fill(cr);
            const char* letters = capitals ? "ABCDEF" : "abcdef";
            for (int i = 0; i < 6; ++i)
                drawLabel(cr, std::string(1, letters[i]), x + w * (0.3 + (i % 3) * 0.2), y + h * (0.25 + (i / 3) * 0.25),
                          h * 0.17, rgb(255, 255, 255), rgb(60, 110, 90), 0.1);
            starPath(cr, x + w * 0.8, y + h * 0.14, h * 0.13, h * 0.06);
            setColour(cr, kYellow);
            cairo_fill_preserve(cr);
            setColour(cr, rgb(255, 255, 255));
            cairo_set_line_width(cr, h * 0.02);
            cairo_stroke(cr);
        } else {
            std::string letter = capitals ? "A" : "a";
            setFont(cr, h * 0.6);
            centredTextPath(cr, letter, x + w / 2, y + h * 0.4);
            setColour(cr, rgb(255, 255, 255));
            cairo_fill(cr);
            setFont(cr, h * 0.6);
            centredTextPath(cr, letter, x + w / 2, y + h * 0.4);
            double dash[] = {h * 0.001, h * 0.05};
            cairo_set_dash(cr, dash, 2, 0);
            setColour(cr, kPink);
            cairo_set_line_width(cr, h * 0.03);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        label(cr, cased(expert ? "Expert" : "Practice", capitals), x, y, w, h, expert ? kOrange : kBlue);
    });
}

// Flashcard set buttons: 210 x 60 points, 70 points apart; the set's first three words.
void setButton(Canvas& canvas, const std::filesystem::path& emojiDir, int set, bool capitals) {
    const char* firstWords[3][3] = {{"1f34e", "26bd", "1f955"}, {"2708", "1f43b", "1f335"}, {"1f40a", "1f388", "1f4f7"}};
    Rgb colour = kWorldColours[set - 1];
    drawTile(canvas, lighter(colour, 0.55), lighter(colour, 0.2), px(16), [&](cairo_t* cr, double x, double y, double w, double h) {
        circlePath(cr, x + h * 0.55, y + h / 2, h * 0.38);
        setColour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        drawLabel(cr, std::to_string(set), x + h * 0.55, y + h / 2, h * 0.5, colour, rgb(255, 255, 255), 0.1);
        drawLabel(cr, capitals ? "ABC" : "abc", x + w * 0.42, y + h / 2, h * 0.52, rgb(255, 255, 255), darker(colour, 0.3),
                  h * 0.06);
        for (int i = 0; i < 3; ++i) emoji(cr, emojiDir, firstWords[set - 1][i], x + w * (0.66 + i * 0.12), y + h / 2, h * 0.62);
    });
}

// More-games tiles: 100 x 120 points, 115 points apart; an app icon over its name.
void moreGamesTile(Canvas& canvas, const std::filesystem::path& emojiDir, int game) {
    const char* names[] = {"Number Paws", "Shape Paws", "Colour Paws"};
    const Rgb colours[] = {kOrange, kBlue, kPink};
    drawTile(canvas, lighter(colours[game], 0.5), colours[game], px(16), [&](cairo_t* cr, double x, double y, double w, double h) {
        if (game == 0)
            for (int i = 0; i < 3; ++i)
                letterBlock(cr, std::to_string(i + 1), x + w * (0.26 + i * 0.24), y + h * 0.4, w * 0.24,
                            i == 0 ? kRed : i == 1 ? kGreen : kViolet, (i - 1) * 0.1);
        if (game == 1) {
            circlePath(cr, x + w * 0.3, y + h * 0.3, w * 0.14);
            setColour(cr, kRed);
            cairo_fill(cr);
            starPath(cr, x + w * 0.7, y + h * 0.3, w * 0.17, w * 0.08);
            setColour(cr, kYellow);
            cairo_fill(cr);
            roundedRect(cr, x + w * 0.18, y + h * 0.46, w * 0.26, w * 0.26, w * 0.04);
            setColour(cr, kGreen);
            cairo_fill(cr);
            cairo_move_to(cr, x + w * 0.7, y + h * 0.46);
            cairo_line_to(cr, x + w * 0.86, y + h * 0.46 + w * 0.26);
            cairo_line_to(cr, x + w * 0.54, y + h * 0.46 + w * 0.26);
            cairo_close_path(cr);
            setColour(cr, kViolet);
            cairo_fill(cr);
        }
        if (game == 2) emoji(cr, emojiDir, "1f3a8", x + w / 2, y + h * 0.4, w * 0.62);
        emoji(cr, emojiDir, "1f43e", x + w * 0.84, y + h * 0.1, w * 0.18);
        double size = fitFontSize(cr, names[game], w * 0.9, h * 0.12, h * 0.14);
        drawLabel(cr, names[game], x + w / 2, y + h * 0.84, size, rgb(255, 255, 255), darker(colours[game], 0.35),
                  size * 0.15);
    });
}

void tilePictures(const Context& context) {
    std::vector<Picture> p;
    const std::filesystem::path& emojiDir = context.emojiDir;
    for (bool capitals : {true, false}) {
        std::string suffix = capitals ? ".png" : "_l.png";
        for (int world = 1; world <= 3; ++world)
            p.push_back({"res/bt_world" + std::to_string(world) + suffix, kTileWidth, kTileHeight,
                         [=](Canvas& c) { worldTile(c, world, capitals); }});
        p.push_back({"res/bt_jump" + suffix, kTileWidth, kTileHeight,
                     [=, &emojiDir](Canvas& c) { jumpTile(c, emojiDir, capitals); }});
        p.push_back({"res/bt_tracing" + suffix, kTileWidth, kTileHeight, [=](Canvas& c) { traceTile(c, capitals); }});
        p.push_back({"res/bt_puzzle" + suffix, kTileWidth, kTileHeight, [=](Canvas& c) { puzzleTile(c, capitals); }});
        p.push_back({"res/bt_spelling" + suffix, kTileWidth, kTileHeight,
                     [=, &emojiDir](Canvas& c) { spellTile(c, emojiDir, capitals); }});
        p.push_back({"res/bt_flashcards" + suffix, kTileWidth, kTileHeight,
                     [=, &emojiDir](Canvas& c) { cardsTile(c, emojiDir, capitals); }});
        for (bool expert : {true, false})
            p.push_back({std::string(expert ? "res/bt_tracing_expert" : "res/bt_tracing_practice") + suffix, pixels(176),
                         pixels(140), [=](Canvas& c) { modeButton(c, expert, capitals); }});
        for (int set = 1; set <= 3; ++set)
            p.push_back({"res/bt_set" + std::to_string(set) + suffix, pixels(210), pixels(60),
                         [=, &emojiDir](Canvas& c) { setButton(c, emojiDir, set, capitals); }});
    }
    p.push_back({"res/bt_promo.png", kTileWidth, kTileHeight, [&emojiDir](Canvas& c) { promoTile(c, emojiDir); }});
    for (int game = 0; game < 3; ++game)
        p.push_back({"res/moregames_" + std::to_string(game + 1) + ".png", pixels(100), pixels(120),
                     [=, &emojiDir](Canvas& c) { moreGamesTile(c, emojiDir, game); }});
    renderPictures(context, p);
}

const bool registered = registerGenerator("tiles", tilePictures);

}  // namespace
}  // namespace assetgen
