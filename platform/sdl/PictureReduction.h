#pragma once
// Pictures are made for the largest screens (a picture pixel per 1/contentScale point). On a
// smaller window a picture is shown at a fraction of its pixels; storing it at that fraction
// instead costs a fraction of the texture memory and looks the same (better than the full
// picture squeezed by linear filtering). Reductions come in fixed steps, never below what the
// window shows, so nothing gets blurrier than the window can tell.

#include <cstdint>
#include <vector>

namespace desktop {

enum class Reduction { None, TwoThirds, Half };

// The strongest step that keeps at least one stored pixel per window pixel, for a picture of
// `width` × `height` shown at `windowPixelsPerPicturePixel`. Small pictures (icons, buttons,
// particles) are kept as they are: they cost little and are often shown enlarged.
Reduction reductionFor(float windowPixelsPerPicturePixel, int width, int height);

// The stored size of a `width` × `height` picture reduced by `step`.
void reducedSize(Reduction step, int& width, int& height);

// `rgba` (premultiplied, rows top down) reduced by `step`, each stored pixel the area-weighted
// mean of the picture pixels it covers; `width` and `height` become the stored size.
std::vector<uint8_t> reducePicture(const std::vector<uint8_t>& rgba, int& width, int& height,
                                   Reduction step);

}  // namespace desktop
