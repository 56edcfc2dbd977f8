// Decoding a PNG row by row into a RowReducer, so that only the reduced picture is ever held.
// Files the row reader does not handle exactly as the whole-picture decoder does (16 bits a
// channel, interlaced, or with a gamma or colour profile of their own, all of which it would
// convert) are decoded whole and then handed over row by row: the same pixels either way.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/assets/Png.h"

namespace engine {

namespace {

struct RowReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    char message[160] = "";

    ~RowReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

void failed(png_structp png, png_const_charp message) {
    auto* reader = static_cast<RowReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message);
    png_longjmp(png, 1);
}

void warned(png_structp, png_const_charp) {}  // decoding threads stay quiet

enum class Header { Failed, RowByRow, Whole };

// Reads the header and asks for RGBA rows of 8 bits. No C++ object lives in a frame libpng
// may jump out of.
Header readHeader(RowReader& reader, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(reader.png))) return Header::Failed;
    png_init_io(reader.png, reader.file);
    // Every chunk's CRC is still checked, which finds a damaged file as surely: zlib's own
    // checksum of the pixel data was a tenth of the decoding.
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(reader.png, reader.info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(reader.png, reader.info, &width, &height, &depth, &colour, &interlace, nullptr,
                 nullptr);
    if (depth > 8 || interlace != PNG_INTERLACE_NONE ||
        png_get_valid(reader.png, reader.info, PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_sRGB))
        return Header::Whole;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(reader.png);
    bool hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_valid(reader.png, reader.info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(reader.png);
        hasAlpha = true;
    }
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(reader.png);
    if (!hasAlpha) png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != size_t(width) * 4) return Header::Whole;
    return Header::RowByRow;
}

// Reads every row into `row` and hands it to `reducer`; false when the file is damaged.
bool readRows(RowReader& reader, png_uint_32 width, png_uint_32 height, uint8_t* row,
              RowReducer& reducer) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(reader.png, row, nullptr);
        premultiplyPixels(row, width);
        reducer.addRow(row);
    }
    return true;
}

// The whole picture decoded, then handed to `reducer` (if any) row by row.
bool decodeWhole(const std::string& path, std::unique_ptr<RowReducer> reducer,
                 std::vector<uint8_t>& rgba, int& width, int& height, int& storedWidth,
                 int& storedHeight, std::string& error) {
    if (!decodePngQuietly(path, rgba, width, height, error)) return false;
    storedWidth = width;
    storedHeight = height;
    if (!reducer) return true;
    for (int y = 0; y < height; ++y)
        reducer->addRow(rgba.data() + size_t(y) * size_t(width) * 4);
    rgba = reducer->finish(storedWidth, storedHeight);
    return true;
}

}  // namespace

bool decodePngReducedQuietly(const std::string& path, const RowReducerChoice& reduce,
                             std::vector<uint8_t>& rgba, int& width, int& height, int& storedWidth,
                             int& storedHeight, std::string& error) {
    if (!reduce)
        return decodeWhole(path, nullptr, rgba, width, height, storedWidth, storedHeight, error);
    RowReader reader;
    reader.file = std::fopen(path.c_str(), "rb");
    if (reader.file)
        reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, failed, warned);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    png_uint_32 rowWidth = 0, rowCount = 0;
    Header header = reader.info ? readHeader(reader, rowWidth, rowCount) : Header::Failed;
    // Whatever is wrong with the file, the whole-picture decoder says so in its own words.
    if (header == Header::Failed || rowWidth > png_uint_32(kMaxPictureSide) ||
        rowCount > png_uint_32(kMaxPictureSide))
        return decodeWhole(path, nullptr, rgba, width, height, storedWidth, storedHeight, error);
    std::unique_ptr<RowReducer> reducer = reduce(int(rowWidth), int(rowCount));
    if (header == Header::Whole || !reducer)
        return decodeWhole(path, std::move(reducer), rgba, width, height, storedWidth, storedHeight,
                           error);
    rgba.clear();
    std::vector<uint8_t> row(size_t(rowWidth) * 4);
    if (!readRows(reader, rowWidth, rowCount, row.data(), *reducer)) {
        error = reader.message;
        return false;
    }
    width = int(rowWidth);
    height = int(rowCount);
    rgba = reducer->finish(storedWidth, storedHeight);
    return true;
}

}  // namespace engine
