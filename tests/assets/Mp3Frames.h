#pragma once
// Reads an MP3 file's length from its MPEG audio frames (MPEG 1, 2 and 2.5, layer III): the
// frames are counted and each holds a fixed number of samples. The encoder's own header frame
// (Xing/Info) is silent and not counted. Corrupt or truncated data stops the count with an
// error; it never reads past the end.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace mp3 {

struct Mp3Info {
    bool ok = false;
    std::string error;
    int frames = 0;
    int sampleRate = 0;
    int samplesPerFrame = 0;
    double seconds() const {
        return sampleRate > 0 ? double(frames) * samplesPerFrame / sampleRate : 0.0;
    }
};

inline Mp3Info parse(const std::vector<uint8_t>& data) {
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},  // MPEG 1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}};     // MPEG 2, 2.5
    static const int kRates[3] = {44100, 48000, 32000};
    Mp3Info info;
    size_t pos = 0;
    if (data.size() >= 10 && std::memcmp(data.data(), "ID3", 3) == 0) {
        const size_t tag = (size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                           (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f);
        pos = 10 + tag;
    }
    bool first = true;
    while (pos + 4 <= data.size()) {
        const uint8_t* h = &data[pos];
        if (data.size() - pos >= 3 && std::memcmp(h, "TAG", 3) == 0) break;  // ID3v1 at the end
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) {
            info.error = "no frame sync at byte " + std::to_string(pos);
            return info;
        }
        const int version = (h[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int layer = (h[1] >> 1) & 3;    // 1: layer III
        const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
        if (version == 1 || layer != 1 || rateIndex == 3 || bitrateIndex == 0 ||
            bitrateIndex == 15) {
            info.error = "not a layer III frame at byte " + std::to_string(pos);
            return info;
        }
        const bool mpeg1 = version == 3;
        const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        const size_t length = size_t(samples / 8 * bitrate / rate + padding);
        if (info.sampleRate && (rate != info.sampleRate)) {
            info.error = "sample rate changes at byte " + std::to_string(pos);
            return info;
        }
        info.sampleRate = rate;
        info.samplesPerFrame = samples;
        if (pos + length > data.size()) break;  // a cut-off last frame does not count
        bool headerFrame = false;
        if (first) {
            // The Xing/Info tag sits right after the side information.
            const bool mono = (h[3] >> 6) == 3;
            const size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
            const size_t at = pos + 4 + side;
            headerFrame = at + 4 <= data.size() && (std::memcmp(&data[at], "Xing", 4) == 0 ||
                                                    std::memcmp(&data[at], "Info", 4) == 0);
        }
        first = false;
        if (!headerFrame) ++info.frames;
        pos += length;
    }
    info.ok = info.frames > 0;
    if (!info.ok && info.error.empty()) info.error = "no audio frames";
    return info;
}

inline Mp3Info parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Mp3Info missing;
        missing.error = "cannot open " + path;
        return missing;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    return parse(data);
}

}  // namespace mp3
