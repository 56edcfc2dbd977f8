// Pictures decoded row by row straight to their reduced size: the same pixels as the whole
// picture decoded and then reduced, for every kind of PNG file, and the same failures.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Png.h"
#include "platform/sdl/PictureReduction.h"

namespace {

using desktop::Reduction;

// One row of the table of file formats. writePng turns the fields into header values and optional
// chunks; the name only labels failures.
struct PngKind {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_*
    int depth;   // bits a sample
    bool interlaced;
    bool transparentColour;  // a tRNS chunk
    bool gamma;              // a gAMA chunk of its own (not the screen's)
};

// libpng requires an error handler that does not return. Aborting here means writePng needs no
// setjmp to recover from a failed write.
[[noreturn]] void writeFailed(png_structp, png_const_charp message) {
    std::fprintf(stderr, "cannot write the test picture: %s\n", message);
    std::abort();
}

// A picture with every channel changing and alpha from clear to opaque, in the kind's format.
void writePng(const std::string& path, const PngKind& kind, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, writeFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        // All 256 entries are filled, so whatever byte the pixel loop writes is a valid index. The
        // blue value wraps: entry 40 gets 280 − 256 = 24.
        for (int i = 0; i < 256; ++i)
            palette.push_back({png_byte(i), png_byte(255 - i), png_byte(i * 7)});
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    std::vector<png_byte> alphas(256);
    png_color_16 clear{};
    if (kind.transparentColour) {
        if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
            // Alpha climbs by three and wraps: entry 0 is clear, entry 85 is opaque at 255, and
            // entry 86 starts again at 2.
            for (int i = 0; i < 256; ++i)
                alphas[size_t(i)] = png_byte(i * 3);
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        } else {
            // The grey field and the three colour fields are all set, so the same value serves
            // either colour type.
            clear.red = clear.green = clear.blue = clear.gray = 5;
            png_set_tRNS(png, info, nullptr, 0, &clear);
        }
    }
    if (kind.gamma) png_set_gAMA(png, info, 1.0 / 1.8);
    // The palette, transparency and gamma have to be set before this call, which writes the chunks
    // that precede the pixels. The byte swap is asked for after it, since it concerns only the
    // rows.
    png_write_info(png, info);
    if (kind.depth == 16) png_set_swap(png);  // samples written in the machine's order
    int channels = png_get_channels(png, info);
    int bytesPerSample = kind.depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto& row = rows[size_t(y)];
        // The row length comes from libpng because small samples are packed: 7 pixels of 2 bits
        // take 14 bits, so 2 bytes. The new bytes are zero, which the |= below relies on.
        row.resize(png_get_rowbytes(png, info));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Neighbouring pixels and channels differ, so a shifted or swapped one shows up.
                // For x = 1, y = 2, c = 1 it is 5 + 6 + 70 + 2 = 83.
                unsigned value = unsigned(x * 5 + y * 3 + c * 70 + (x * y) % 11) % 256;
                if (kind.depth == 16) {
                    // Multiplying by 257 repeats the byte in both halves, 83 becoming 0x5353, and
                    // x % 7 then makes the low byte differ: 0x5354 at x = 1. A sum above 65535
                    // wraps.
                    uint16_t wide = uint16_t(value * 257 + unsigned(x % 7));
                    row[size_t((x * channels + c) * bytesPerSample)] = png_byte(wide);
                    row[size_t((x * channels + c) * bytesPerSample + 1)] = png_byte(wide >> 8);
                } else if (kind.depth < 8) {
                    // Grey below 8 bits: pixels packed in each byte, high bits first.
                    int perByte = 8 / kind.depth;
                    // Keeps the sample's highest bits. At 2 bits, 200 >> 6 is 3, and for x = 1 it
                    // moves left by (4 − 1 − 1) × 2 = 4, giving 48 in the byte.
                    unsigned sample = value >> (8 - kind.depth);
                    row[size_t(x / perByte)] |=
                        png_byte(sample << ((perByte - 1 - x % perByte) * kind.depth));
                } else {
                    row[size_t(x * channels + c)] = png_byte(value);
                }
            }
    }
    // These point into the rows, which must not be resized until the image is written.
    // png_write_image takes the whole picture at once and runs the interlacing passes itself.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    // libpng does not own the file it was given, so it is closed separately; closing also flushes
    // it before a decoder opens the path.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The destructor removes the directory even when a failed ASSERT leaves the test early. The name
// depends on the process alone, so two of these alive at once would share a directory.
struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lp-picture-rows-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// The reference is the whole picture decoded and then passed to reducePicture; the row-by-row
// result must equal it byte for byte, with no tolerance.
TEST(PictureRows, DecodedRowByRowEveryKindOfFileGivesThePixelsOfTheWholePictureReduced) {
    const PngKind kinds[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, false},
        {"rgb with a clear colour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
        {"grey, 2 bits", PNG_COLOR_TYPE_GRAY, 2, false, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, false},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true, false},
        // Decoded whole, then reduced: the whole-picture decoder converts these.
        {"rgba, 16 bits", PNG_COLOR_TYPE_RGBA, 16, false, false, false},
        {"rgba, interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false, false},
        {"rgb with a gamma", PNG_COLOR_TYPE_RGB, 8, false, false, true},
    };
    // 7 and 5 divide by neither 2 nor 3, 12 divides by both, and 131 × 2 is a long row in a
    // picture with fewer than three rows.
    struct Size {
        int width, height;
    } sizes[] = {{7, 5}, {12, 9}, {131, 2}};
    Scratch scratch;
    for (const PngKind& kind : kinds)
        for (Size size : sizes)
            for (Reduction step : {Reduction::TwoThirds, Reduction::Half}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) +
                             (step == Reduction::Half ? ", half" : ", two thirds"));
                std::string path = (scratch.dir / "picture.png").string();
                // Each of the 66 combinations overwrites the same file, so it has to be written
                // again before both decoders read it.
                writePng(path, kind, size.width, size.height);
                std::vector<uint8_t> whole;
                int width = 0, height = 0;
                std::string error;
                ASSERT_TRUE(engine::decodePngQuietly(path, whole, width, height, error)) << error;
                // Copies, so that the picture's own size stays apart from the reduced size checked
                // against storedWidth and storedHeight.
                int expectedWidth = width, expectedHeight = height;
                std::vector<uint8_t> expected =
                    desktop::reducePicture(whole, expectedWidth, expectedHeight, step);

                std::vector<uint8_t> rows;
                int rowsWidth = 0, rowsHeight = 0, storedWidth = 0, storedHeight = 0;
                // The decoder calls this with the picture's size, which it knows only after
                // reading the header, and gets a new reducer for each file.
                auto reduce = [step](int w, int h) {
                    return std::make_unique<desktop::RowReduction>(w, h, step);
                };
                ASSERT_TRUE(engine::decodePngReducedQuietly(
                    path, reduce, rows, rowsWidth, rowsHeight, storedWidth, storedHeight, error))
                    << error;
                EXPECT_EQ(rowsWidth, size.width) << "the picture's own size";
                EXPECT_EQ(rowsHeight, size.height);
                EXPECT_EQ(storedWidth, expectedWidth);
                EXPECT_EQ(storedHeight, expectedHeight);
                EXPECT_EQ(rows, expected);
            }
}

TEST(PictureRows, KeptWholeWhenNoReductionIsChosenAndDamagedFilesFailTheSameWay) {
    Scratch scratch;
    std::string path = (scratch.dir / "picture.png").string();
    writePng(path, {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, false}, 9, 6);
    std::vector<uint8_t> whole, rows;
    int width = 0, height = 0, storedWidth = 0, storedHeight = 0;
    std::string error;
    ASSERT_TRUE(engine::decodePngQuietly(path, whole, width, height, error));
    // Two ways to choose no reduction: an empty choice, and one that is called but returns a null
    // reducer. Both must give the unreduced pixels.
    for (const engine::RowReducerChoice& none :
         {engine::RowReducerChoice(), engine::RowReducerChoice([](int, int) {
              return std::unique_ptr<engine::RowReducer>();
          })}) {
        ASSERT_TRUE(engine::decodePngReducedQuietly(path, none, rows, width, height, storedWidth,
                                                    storedHeight, error));
        // The second pass reuses the filled vector, so this also shows that decoding replaces its
        // contents instead of adding to them.
        EXPECT_EQ(rows, whole);
        EXPECT_EQ(storedWidth, 9);
        EXPECT_EQ(storedHeight, 6);
    }

    // Cut off inside the pixels, and cut off inside the header.
    auto bytes = [&] {
        std::vector<char> all(std::filesystem::file_size(path));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns the bytes.
        EXPECT_EQ(std::fread(all.data(), 1, all.size(), file), all.size());
        std::fclose(file);
        return all;
    }();
    auto reduce = [](int w, int h) {
        return std::make_unique<desktop::RowReduction>(w, h, Reduction::Half);
    };
    // Dropping 30 bytes removes the 12-byte end chunk, the 4-byte checksum before it and 14 bytes
    // of compressed pixels. Keeping 20 leaves the 8-byte signature, the header chunk's length and
    // type, and just the width.
    for (size_t kept : {bytes.size() - 30, size_t(20)}) {
        SCOPED_TRACE(kept);
        std::string cut = (scratch.dir / "cut.png").string();
        std::FILE* file = std::fopen(cut.c_str(), "wb");
        std::fwrite(bytes.data(), 1, kept, file);
        std::fclose(file);
        // Cleared on each pass, so a message left by the previous failure cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(engine::decodePngReducedQuietly(cut, reduce, rows, width, height, storedWidth,
                                                     storedHeight, error));
        EXPECT_FALSE(error.empty()) << "a reason to warn with";
    }
    // A file that cannot be opened must also fail with a message, before there is a size to choose
    // a reducer for.
    error.clear();
    EXPECT_FALSE(engine::decodePngReducedQuietly((scratch.dir / "missing.png").string(), reduce,
                                                 rows, width, height, storedWidth, storedHeight,
                                                 error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
