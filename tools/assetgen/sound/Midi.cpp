#include "Midi.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen::sound {

namespace {

constexpr int kTicksPerQuarter = 500;
constexpr uint32_t kMicrosecondsPerQuarter = 500000;  // 120 bpm: 1000 ticks a second

void putVarLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7f;
    while (value >>= 7)
        bytes[n++] = uint8_t(0x80 | (value & 0x7f));
    while (n)
        out.push_back(bytes[--n]);
}

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

uint8_t clamp7(int v) {
    return uint8_t(std::clamp(v, 0, 127));
}

}  // namespace

uint32_t MidiSong::toTick(double seconds) {
    return uint32_t(std::lround(std::max(0.0, seconds) * 1000.0));
}

void MidiSong::program(int channel, int program) {
    events_.push_back({0, 0, {uint8_t(0xc0 | (channel & 15)), clamp7(program)}});
}

void MidiSong::controller(int channel, int number, int value, double atSeconds) {
    events_.push_back(
        {toTick(atSeconds), 0, {uint8_t(0xb0 | (channel & 15)), clamp7(number), clamp7(value)}});
}

void MidiSong::note(int channel, int key, int velocity, double startSeconds, double lengthSeconds) {
    const uint32_t on = toTick(startSeconds);
    const uint32_t off = std::max(on + 1, toTick(startSeconds + lengthSeconds));
    const uint8_t status = uint8_t(channel & 15);
    events_.push_back({on, 2, {uint8_t(0x90 | status), clamp7(key), clamp7(velocity)}});
    events_.push_back({off, 1, {uint8_t(0x80 | status), clamp7(key), 0}});
}

double MidiSong::end() const {
    uint32_t last = 0;
    for (const auto& e : events_)
        last = std::max(last, e.tick);
    return last / 1000.0;
}

std::string MidiSong::bytes() const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<uint8_t> track;
    putVarLength(track, 0);
    track.insert(track.end(),
                 {0xff, 0x51, 0x03, uint8_t(kMicrosecondsPerQuarter >> 16),
                  uint8_t(kMicrosecondsPerQuarter >> 8), uint8_t(kMicrosecondsPerQuarter)});
    uint32_t now = 0;
    for (const auto& e : sorted) {
        putVarLength(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    putVarLength(track, 0);
    track.insert(track.end(), {0xff, 0x2f, 0x00});

    std::string out = "MThd";
    putBigEndian(out, 6, 4);
    putBigEndian(out, 0, 2);  // format 0: one track
    putBigEndian(out, 1, 2);
    putBigEndian(out, kTicksPerQuarter, 2);
    out += "MTrk";
    putBigEndian(out, uint32_t(track.size()), 4);
    out.append(track.begin(), track.end());
    return out;
}

bool MidiSong::write(const std::filesystem::path& file) const {
    const std::string data = bytes();
    std::ofstream out(file, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

}  // namespace assetgen::sound
