/*
 * Builds tiny PNG and MP3 inputs in memory, so that tests need no binary files. The PNG path packs
 * scanlines into an uncompressed zlib stream, then wraps the header and that stream in chunks with
 * their lengths and checksums. The MP3 path only fills in a four-byte header and leaves the rest
 * zero.
 */
#include "ServiceTestSupport.h"

#include <array>

namespace services_test {

namespace {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Undoes the final complement of an earlier call, so passing that result as crc continues the
    // same checksum.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// The length counts the body alone, but the checksum covers the four type characters as well,
// hence the joined copy.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc32(typed.data(), typed.size()));
}

}  // namespace

// rgba must hold width * height * 4 bytes, rows from top to bottom, because the rows are copied
// without a size check.
std::vector<uint8_t> makePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    putChunk(png, "IHDR", header);

    // Scanlines with filter type 0, in one zlib stream of stored blocks.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = rgba.begin() + ptrdiff_t(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    // A stored block holds at most 65535 bytes: 70000 bytes become blocks of 65535 and 4465, and
    // only the second is marked last. With no data, one empty last block is still written and the
    // break ends the loop.
    for (size_t offset = 0; offset < raw.size() || offset == 0;) {
        size_t length = std::min<size_t>(raw.size() - offset, 65535);
        bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.insert(zlib.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(~length),
                                 uint8_t(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + ptrdiff_t(offset),
                    raw.begin() + ptrdiff_t(offset + length));
        offset += length;
        if (last) break;
    }
    // Adler-32 of the uncompressed scanlines, filter bytes included, which ends the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(zlib, b << 16 | a);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> mp3Frame(int version, int bitrateIndex, int rateIndex, size_t length,
                              bool padding, bool mono) {
    // length must be at least 4, since the header bytes are written unconditionally.
    std::vector<uint8_t> frame(length + (padding ? 1 : 0), 0);
    frame[0] = 0xFF;
    frame[1] = uint8_t(0xE0 | version << 3 | 1 << 1 | 1);  // Layer III, no CRC
    frame[2] = uint8_t(bitrateIndex << 4 | rateIndex << 2 | (padding ? 2 : 0));
    frame[3] = mono ? 0xC0 : 0x00;
    return frame;
}

}  // namespace services_test
