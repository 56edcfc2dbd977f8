#pragma once
// The interface's look: glossy round buttons, rounded tiles with a white rim, outlined labels,
// and the game's colours.

#include <cairo.h>

#include <functional>
#include <string>

#include "common/Canvas.h"
#include "common/Paint.h"

namespace assetgen {

const Rgb kInk = rgb(58, 52, 98);
const Rgb kOrange = rgb(255, 146, 20);
const Rgb kPink = rgb(242, 77, 140);
const Rgb kBlue = rgb(30, 160, 250);
const Rgb kGreen = rgb(70, 196, 60);
const Rgb kViolet = rgb(150, 100, 235);
const Rgb kYellow = rgb(255, 204, 0);
const Rgb kRed = rgb(240, 64, 70);
const Rgb kWorldColours[3] = {rgb(84, 196, 52), rgb(240, 96, 160), rgb(156, 112, 238)};

const Shadow kButtonShadow{0, 7, 10, 0.3, rgb(40, 30, 80)};

// Icons draw in a unit square (0..1, y down) onto a context already scaled to it.
using Icon = std::function<void(cairo_t*)>;

// A round button filling the canvas: shadow, white rim, glossy face in base, the icon in white.
void drawRoundButton(Canvas& canvas, Rgb base, const Icon& icon, double iconScale = 0.56);
// A rounded tile with a white rim and a soft shadow; contents drawn by fill into the face's box.
void drawTile(Canvas& canvas, Rgb top, Rgb bottom, double radius,
              const std::function<void(cairo_t*, double x, double y, double w, double h)>& contents);
// Text with a thick outline, its ink centred on (cx, cy).
void drawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
               double outlineWidth);
// Shadow under a shape drawn by paint into a layer of the canvas's size.
void withShadow(Canvas& canvas, const Shadow& shadow, const std::function<void(cairo_t*)>& paint);

}  // namespace assetgen
