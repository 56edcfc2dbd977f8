#pragma once
// Where a big picture holds paint, on a grid of cells. A quad of such a picture is drawn as
// the runs of cells that show something: empty cells are left out, and cells that are wholly
// opaque are copied without blending, which the software rasteriser does much faster and
// which lets it drop whatever they cover. Found once, as the picture is uploaded.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Renderer.h"

namespace desktop {

class PictureCoverage {
  public:
    enum class Cell : uint8_t { Empty, Partial, Opaque };
    static constexpr int kCellTexels = 32;

    // `rgba` premultiplied, rows top down. Linear filtering reads a texel beyond the one under
    // a pixel, so a cell counts as empty (every byte 0) or opaque (alpha 255) only when the
    // ring of texels around it is too.
    PictureCoverage(const std::vector<uint8_t>& rgba, int width, int height);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Cell at(int column, int row) const {
        return cells_[size_t(row) * size_t(columns_) + size_t(column)];
    }
    // The picture fraction at the left edge of `column` (top edge of `row`), 1 past the last.
    float columnEdge(int column) const;
    float rowEdge(int row) const;
    // The cells from the one holding the fraction `low` to the one ending at or after `high`.
    void columnsBetween(float low, float high, int& first, int& last) const;
    void rowsBetween(float low, float high, int& first, int& last) const;

    // The largest rectangle of opaque cells, as picture fractions (u from the left, v from the
    // top); false when no cell is opaque. What a picture drawn over others surely hides.
    bool opaqueBlock(float& u0, float& v0, float& u1, float& v1) const;

  private:
    void findOpaqueBlock();

    int width_, height_, columns_, rows_;
    std::vector<Cell> cells_;
    int blockColumn_ = 0, blockRow_ = 0, blockColumns_ = 0, blockRows_ = 0;
};

// A quad split by coverage: quads of four vertices each, in the renderer's corner order.
struct CoveredQuad {
    std::vector<engine::Vertex> blended;
    std::vector<engine::Vertex> copied;  // wholly opaque: drawn without blending
};

// True for a picture rectangle that stays upright on screen: a quad (bottom-left, bottom-right,
// top-right, top-left) with u along its bottom edge and v up its side, and a `transform` that
// neither rotates nor shears.
bool uprightPictureRectangle(const engine::Vertex* quad, const engine::Affine& transform);

// Splits a quad (bottom-left, bottom-right, top-right, top-left) into the runs of painted
// cells along each row of the grid; opaque runs go to `copied` when `copyOpaque`, else they are
// blended like the rest. Only a picture rectangle that stays upright on screen is split (u
// along the bottom edge, v up the side, one colour, and a `transform` that neither rotates nor
// shears, so the runs' shared edges land on the same pixels); false otherwise, nothing added.
bool splitByCoverage(const engine::Vertex* quad, const engine::Affine& transform,
                     const PictureCoverage& coverage, bool copyOpaque, CoveredQuad& out);

}  // namespace desktop
