#include "platform/sdl/PictureReduction.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr int kSmallestReduced = 128;  // pixels on the shorter side

RowReduction::Taps tapsFor(int size, Reduction step) {
    RowReduction::Taps taps;
    if (step == Reduction::Half) {
        taps.total = 2;
        for (int i = 0; i < (size + 1) / 2; ++i) {
            taps.first.push_back(2 * i);
            taps.weight.push_back(2 * i + 1 < size ? 1 : 2);
        }
    } else if (step == Reduction::TwoThirds) {
        // Each stored pixel covers one and a half picture pixels: 1 + 1/2, then 1/2 + 1.
        taps.total = 3;
        for (int i = 0; i < (size * 2 + 2) / 3; ++i) {
            int base = (i / 2) * 3 + (i % 2);
            bool hasNext = base + 1 < size;
            taps.first.push_back(std::min(base, size - 1));
            taps.weight.push_back(!hasNext ? 3 : (i % 2 == 0 ? 2 : 1));
        }
    } else {
        for (int i = 0; i < size; ++i) {
            taps.first.push_back(i);
            taps.weight.push_back(1);
        }
    }
    return taps;
}

// One stored row: each byte the rounded weighted mean of two rows of sums across.
template <int kScale>
void blendRows(const uint16_t* top, const uint16_t* bottom, int topWeight, int bottomWeight,
               size_t count, uint8_t* out) {
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t((top[i] * topWeight + bottom[i] * bottomWeight + kScale / 2) / kScale);
}

int reducedLength(int size, Reduction step) {
    return int(tapsFor(size, step).first.size());
}

}  // namespace

void reducedSize(Reduction step, int& width, int& height) {
    if (step == Reduction::None || width <= 0 || height <= 0) return;
    width = reducedLength(width, step);
    height = reducedLength(height, step);
}

Reduction reductionFor(float windowPixelsPerPicturePixel, int width, int height) {
    if (std::min(width, height) < kSmallestReduced) return Reduction::None;
    if (windowPixelsPerPicturePixel <= 0.5f) return Reduction::Half;
    if (windowPixelsPerPicturePixel <= 2.0f / 3.0f) return Reduction::TwoThirds;
    return Reduction::None;
}

RowReduction::RowReduction(int width, int height, Reduction step)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      step_(step),
      across_(tapsFor(width_, step)),
      down_(tapsFor(height_, step)) {
    for (auto& sums : sums_)
        sums.resize(across_.first.size() * 4);
    stored_.resize(across_.first.size() * down_.first.size() * 4);
}

void RowReduction::addRow(const uint8_t* rgba) {
    if (rowsIn_ >= height_) return;
    const int row = rowsIn_++;
    // Across the row first, into 16-bit sums: whole groups of picture pixels by the step's own
    // weights, the edge by the taps.
    uint16_t* sums = sums_[row % 2].data();
    const int storedWidth = int(across_.first.size());
    int x = 0;
    if (step_ == Reduction::TwoThirds) {
        for (; 3 * (x / 2) + 2 < width_ && x + 1 < storedWidth; x += 2) {
            const uint8_t* p = rgba + (x / 2) * 12;
            for (int c = 0; c < 4; ++c) {
                sums[x * 4 + c] = uint16_t(2 * p[c] + p[4 + c]);
                sums[x * 4 + 4 + c] = uint16_t(p[4 + c] + 2 * p[8 + c]);
            }
        }
    } else if (step_ == Reduction::Half) {
        for (; 2 * x + 1 < width_; ++x)
            for (int c = 0; c < 4; ++c)
                sums[x * 4 + c] = uint16_t(rgba[x * 8 + c] + rgba[x * 8 + 4 + c]);
    }
    for (; x < storedWidth; ++x) {
        int a = across_.first[size_t(x)], w = across_.weight[size_t(x)];
        int b = std::min(a + 1, width_ - 1), v = across_.total - w;
        for (int c = 0; c < 4; ++c)
            sums[x * 4 + c] = uint16_t(rgba[a * 4 + c] * w + rgba[b * 4 + c] * v);
    }
    // Then down: every stored row whose two picture rows have both come. They are always this
    // row and the one before it, which the two sums keep.
    const int scale = across_.total * down_.total, half = scale / 2;
    const size_t storedRow = size_t(storedWidth) * 4;
    while (rowsOut_ < int(down_.first.size())) {
        int a = down_.first[size_t(rowsOut_)], w = down_.weight[size_t(rowsOut_)];
        int b = std::min(a + 1, height_ - 1), v = down_.total - w;
        if (b > row) break;
        const uint16_t* top = sums_[a % 2].data();
        const uint16_t* bottom = sums_[b % 2].data();
        uint8_t* out = stored_.data() + size_t(rowsOut_) * storedRow;
        // The divisor spelled out, so that it is a multiplication (a division per byte was
        // most of a large picture's reduction).
        if (scale == 9)
            blendRows<9>(top, bottom, w, v, storedRow, out);
        else if (scale == 4)
            blendRows<4>(top, bottom, w, v, storedRow, out);
        else
            for (size_t i = 0; i < storedRow; ++i)
                out[i] = uint8_t((top[i] * w + bottom[i] * v + half) / scale);
        ++rowsOut_;
    }
}

std::vector<uint8_t> RowReduction::finish(int& width, int& height) {
    width = int(across_.first.size());
    height = int(down_.first.size());
    return std::move(stored_);
}

std::unique_ptr<engine::RowReducer> rowReductionFor(float windowPixelsPerPicturePixel, int width,
                                                    int height) {
    Reduction step = reductionFor(windowPixelsPerPicturePixel, width, height);
    if (step == Reduction::None) return nullptr;
    return std::make_unique<RowReduction>(width, height, step);
}

std::vector<uint8_t> reducePicture(const std::vector<uint8_t>& rgba, int& width, int& height,
                                   Reduction step) {
    if (step == Reduction::None || width <= 0 || height <= 0 ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return rgba;
    RowReduction reduction(width, height, step);
    for (int y = 0; y < height; ++y)
        reduction.addRow(rgba.data() + size_t(y) * size_t(width) * 4);
    return reduction.finish(width, height);
}

}  // namespace desktop
