#pragma once
// White icons in a unit square (y down), drawn onto buttons by drawRoundButton.

#include <cairo.h>

namespace assetgen {

void iconBack(cairo_t* cr);     // an arrow pointing left
void iconChevron(cairo_t* cr, bool right);
void iconHome(cairo_t* cr);
void iconMusic(cairo_t* cr, bool off);
void iconStar(cairo_t* cr);
void iconMail(cairo_t* cr);
void iconGlobe(cairo_t* cr);
void iconPlay(cairo_t* cr);
void iconClose(cairo_t* cr);

}  // namespace assetgen
