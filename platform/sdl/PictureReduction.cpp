#include "platform/sdl/PictureReduction.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr int kSmallestReduced = 128;  // pixels on the shorter side

// One axis of a reduction: stored sample i is the weighted sum of picture samples
// first[i] and first[i] + 1, with weights (w0, 3 - w0) in thirds, or a plain pair in halves.
struct Taps {
    std::vector<int> first;
    std::vector<int> weight;  // of the first sample, out of `total`
    int total = 1;
};

Taps tapsFor(int size, Reduction step, int& reduced) {
    Taps taps;
    if (step == Reduction::Half) {
        reduced = (size + 1) / 2;
        taps.total = 2;
        for (int i = 0; i < reduced; ++i) {
            taps.first.push_back(2 * i);
            taps.weight.push_back(2 * i + 1 < size ? 1 : 2);
        }
    } else {
        // Each stored pixel covers one and a half picture pixels: 1 + 1/2, then 1/2 + 1.
        reduced = (size * 2 + 2) / 3;
        taps.total = 3;
        for (int i = 0; i < reduced; ++i) {
            int base = (i / 2) * 3 + (i % 2);
            bool hasNext = base + 1 < size;
            taps.first.push_back(std::min(base, size - 1));
            taps.weight.push_back(!hasNext ? 3 : (i % 2 == 0 ? 2 : 1));
        }
    }
    return taps;
}

}  // namespace

void reducedSize(Reduction step, int& width, int& height) {
    if (step == Reduction::None || width <= 0 || height <= 0) return;
    int reducedWidth = 0, reducedHeight = 0;
    tapsFor(width, step, reducedWidth);
    tapsFor(height, step, reducedHeight);
    width = reducedWidth;
    height = reducedHeight;
}

Reduction reductionFor(float windowPixelsPerPicturePixel, int width, int height) {
    if (std::min(width, height) < kSmallestReduced) return Reduction::None;
    if (windowPixelsPerPicturePixel <= 0.5f) return Reduction::Half;
    if (windowPixelsPerPicturePixel <= 2.0f / 3.0f) return Reduction::TwoThirds;
    return Reduction::None;
}

std::vector<uint8_t> reducePicture(const std::vector<uint8_t>& rgba, int& width, int& height,
                                   Reduction step) {
    if (step == Reduction::None || width <= 0 || height <= 0 ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return rgba;
    int outWidth = 0, outHeight = 0;
    Taps across = tapsFor(width, step, outWidth);
    Taps down = tapsFor(height, step, outHeight);
    // Across each row first (into 16-bit sums), then down the columns.
    std::vector<uint16_t> rows(size_t(outWidth) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rgba.data() + size_t(y) * size_t(width) * 4;
        uint16_t* out = rows.data() + size_t(y) * size_t(outWidth) * 4;
        for (int x = 0; x < outWidth; ++x) {
            int a = across.first[size_t(x)], w = across.weight[size_t(x)];
            int b = std::min(a + 1, width - 1), v = across.total - w;
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = uint16_t(in[a * 4 + c] * w + in[b * 4 + c] * v);
        }
    }
    std::vector<uint8_t> result(size_t(outWidth) * size_t(outHeight) * 4);
    const int scale = across.total * down.total, half = scale / 2;
    for (int y = 0; y < outHeight; ++y) {
        int a = down.first[size_t(y)], w = down.weight[size_t(y)];
        int b = std::min(a + 1, height - 1), v = down.total - w;
        const uint16_t* top = rows.data() + size_t(a) * size_t(outWidth) * 4;
        const uint16_t* bottom = rows.data() + size_t(b) * size_t(outWidth) * 4;
        uint8_t* out = result.data() + size_t(y) * size_t(outWidth) * 4;
        for (int i = 0; i < outWidth * 4; ++i)
            out[i] = uint8_t((top[i] * w + bottom[i] * v + half) / scale);
    }
    width = outWidth;
    height = outHeight;
    return result;
}

}  // namespace desktop
