#pragma once
// Pictures are made for the largest screens (a picture pixel per 1/contentScale point). On a
// smaller window a picture is shown at a fraction of its pixels; storing it at that fraction
// instead costs a fraction of the texture memory and looks the same (better than the full
// picture squeezed by linear filtering). Reductions come in fixed steps, never below what the
// window shows, so nothing gets blurrier than the window can tell.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Png.h"

namespace desktop {

enum class Reduction { None, TwoThirds, Half };

// The strongest step that keeps at least one stored pixel per window pixel, for a picture of
// `width` × `height` shown at `windowPixelsPerPicturePixel`. Small pictures (icons, buttons,
// particles) are kept as they are: they cost little and are often shown enlarged.
Reduction reductionFor(float windowPixelsPerPicturePixel, int width, int height);

// The stored size of a `width` × `height` picture reduced by `step`.
void reducedSize(Reduction step, int& width, int& height);

// A picture reduced by a step as its rows arrive, each stored pixel the area-weighted mean of
// the picture pixels it covers: it holds the stored picture and two rows of sums, never the
// picture itself.
class RowReduction : public engine::RowReducer {
  public:
    RowReduction(int width, int height, Reduction step);
    void addRow(const uint8_t* rgba) override;  // `width` premultiplied RGBA pixels
    // Rows that never came are left transparent.
    std::vector<uint8_t> finish(int& width, int& height) override;

    // One axis: stored sample i is the weighted sum of picture samples first[i] and
    // first[i] + 1 (the last one standing for both at the edge), out of `total`.
    struct Taps {
        std::vector<int> first;
        std::vector<int> weight;  // of the first sample
        int total = 1;
    };

  private:
    int width_, height_, rowsIn_ = 0, rowsOut_ = 0;
    Reduction step_;
    Taps across_, down_;
    std::vector<uint16_t> sums_[2];  // the last two picture rows summed across, by row parity
    std::vector<uint8_t> stored_;
};

// Where a picture's rows go as it is decoded for a window at `windowPixelsPerPicturePixel`:
// null when it is kept as it is.
std::unique_ptr<engine::RowReducer> rowReductionFor(float windowPixelsPerPicturePixel, int width,
                                                    int height);

// `rgba` (premultiplied, rows top down) reduced by `step`, as RowReduction does it; `width` and
// `height` become the stored size.
std::vector<uint8_t> reducePicture(const std::vector<uint8_t>& rgba, int& width, int& height,
                                   Reduction step);

}  // namespace desktop
