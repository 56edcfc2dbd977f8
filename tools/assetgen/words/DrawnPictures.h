#pragma once
// Pictures for the words that no emoji shows, in the same flat style, drawn in the emoji's
// 36 x 36 design square (the caller scales the context).

#include <cairo.h>

namespace assetgen {

// Draws the picture of word number n into the 36-unit square; false when n has no drawing.
bool drawWordPicture(cairo_t* cr, int number);

}  // namespace assetgen
