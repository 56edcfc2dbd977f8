// Duration of MPEG audio Layer III data, read from its frame headers.

#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/audio/RecordingAudio.h"

namespace engine {

namespace {

struct FrameHeader {
    int sampleRate = 0;
    int samplesPerFrame = 0;
    size_t length = 0;        // bytes, header included
    size_t sideInfoSize = 0;  // bytes between the header (and CRC) and the audio data
    bool crc = false;
};

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The four header bytes at p, when they start a Layer III frame.
std::optional<FrameHeader> parseHeader(const unsigned char* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    int version = (p[1] >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
    int layer = (p[1] >> 1) & 3;    // 1: Layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kBitratesV1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                          112, 128, 160, 192, 224, 256, 320};
    static constexpr int kBitratesV2[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                          64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[] = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    bool mono = (p[3] >> 6) == 3;
    FrameHeader header;
    header.sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    int bitrate = (mpeg1 ? kBitratesV1 : kBitratesV2)[bitrateIndex] * 1000;
    int padding = (p[2] >> 1) & 1;
    header.length = size_t((mpeg1 ? 144 : 72) * bitrate / header.sampleRate + padding);
    header.sideInfoSize = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    header.crc = (p[1] & 1) == 0;
    return header;
}

// Bytes taken by ID3v2 tags at the start (there may be several).
size_t id3v2Length(const unsigned char* data, size_t size) {
    size_t offset = 0;
    while (size - offset >= 10 && std::memcmp(data + offset, "ID3", 3) == 0) {
        const unsigned char* tag = data + offset;
        if ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) break;  // not a sync-safe size
        size_t body = size_t(tag[6]) << 21 | size_t(tag[7]) << 14 | size_t(tag[8]) << 7 | tag[9];
        size_t footer = (tag[5] & 0x10) ? 10 : 0;
        if (body + footer > size - offset - 10) return size;
        offset += 10 + body + footer;
    }
    return offset;
}

// Frame count from a Xing/Info or VBRI header in the first frame, when it has one.
std::optional<uint32_t> headerFrameCount(const unsigned char* frame, const FrameHeader& header) {
    size_t xing = 4 + (header.crc ? 2 : 0) + header.sideInfoSize;
    if (xing + 12 <= header.length &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        if (bigEndian32(frame + xing + 4) & 1) return bigEndian32(frame + xing + 8);
        return std::nullopt;
    }
    constexpr size_t kVbri = 4 + 32;
    if (kVbri + 18 <= header.length && std::memcmp(frame + kVbri, "VBRI", 4) == 0)
        return bigEndian32(frame + kVbri + 14);
    return std::nullopt;
}

}  // namespace

double mp3Duration(const unsigned char* data, size_t size) {
    if (!data) return 0;
    size_t offset = id3v2Length(data, size);
    bool first = true;
    bool synced = false;  // the previous bytes were a frame
    uint64_t samples = 0;
    int sampleRate = 0;
    while (offset + 4 <= size) {
        auto header = parseHeader(data + offset);
        if (header && !synced) {
            // Outside a run of frames, a sync word counts only when another frame follows it.
            size_t next = offset + header->length;
            if (next + 4 <= size ? !parseHeader(data + next) : next > size) header.reset();
        }
        if (!header) {
            if (synced && std::memcmp(data + offset, "TAG", 3) == 0) break;  // ID3v1 at the end
            synced = false;
            ++offset;
            continue;
        }
        if (offset + header->length > size) break;  // a cut-off last frame
        if (first) {
            first = false;
            sampleRate = header->sampleRate;
            if (auto frames = headerFrameCount(data + offset, *header))
                return double(*frames) * header->samplesPerFrame / header->sampleRate;
        }
        // Frames at another rate would be a different stream glued on; time them by their own.
        samples += uint64_t(header->samplesPerFrame) * sampleRate / header->sampleRate;
        offset += header->length;
        synced = true;
    }
    return sampleRate > 0 ? double(samples) / sampleRate : 0;
}

}  // namespace engine
