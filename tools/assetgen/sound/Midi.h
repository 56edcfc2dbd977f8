#pragma once
// A small writer of type-0 Standard MIDI Files. Times are given in seconds; the file uses one
// fixed tempo with 1000 ticks a second, so every note lands within a millisecond of its time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::sound {

// General MIDI programs used by our music (0-based program numbers).
namespace gm {
constexpr int kAcousticPiano = 0;
constexpr int kCelesta = 8;
constexpr int kGlockenspiel = 9;
constexpr int kMusicBox = 10;
constexpr int kVibraphone = 11;
constexpr int kMarimba = 12;
constexpr int kXylophone = 13;
constexpr int kNylonGuitar = 24;
constexpr int kAcousticBass = 32;
constexpr int kPizzicato = 45;
constexpr int kHarp = 46;
constexpr int kStringPad = 48;
constexpr int kFlute = 73;
constexpr int kWarmPad = 89;
constexpr int kKalimba = 108;
}  // namespace gm

constexpr int kDrumChannel = 9;

class MidiSong {
  public:
    void program(int channel, int program);
    void controller(int channel, int number, int value, double atSeconds = 0);
    void note(int channel, int key, int velocity, double startSeconds, double lengthSeconds);

    // Time of the last note-off, in seconds.
    double end() const;
    // The whole file as bytes (also what makes a job's recipe).
    std::string bytes() const;
    bool write(const std::filesystem::path& file) const;

  private:
    struct Event {
        uint32_t tick;
        int order;  // at equal ticks: set-up, then note-offs, then note-ons
        std::vector<uint8_t> bytes;
    };
    static uint32_t toTick(double seconds);
    std::vector<Event> events_;
};

}  // namespace assetgen::sound
