#pragma once
// Text in pictures, set in Andika Bold (the game's font), through FreeType and cairo.

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

// The installed Andika font file (fonts-sil-andika).
std::filesystem::path andikaFile(bool bold = true);

// Selects Andika at a pixel size on the context (one font face per thread).
void setFont(cairo_t* cr, double sizePx, bool bold = true);

struct InkBox {
    double x = 0, y = 0, width = 0, height = 0;  // relative to the baseline origin
    double advance = 0;
};
InkBox measureText(cairo_t* cr, const std::string& text);

// Adds the outline of text to the path so that its ink box is centred on (cx, cy).
void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);
// Adds text with its baseline starting at (x, y), centred horizontally on x when centred is set.
void baselineTextPath(cairo_t* cr, const std::string& text, double x, double y, bool centred);
// Largest size, at most maxSize, whose ink fits maxWidth x maxHeight.
double fitFontSize(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight,
                   double maxSize, bool bold = true);

}  // namespace assetgen
