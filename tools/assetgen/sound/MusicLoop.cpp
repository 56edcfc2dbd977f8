#include "MusicLoop.h"

#include <string>
#include <vector>

#include "Fluid.h"
#include "Midi.h"
#include "Voice.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

constexpr double kBeat = 0.625;  // 96 beats a minute
constexpr int kBars = 16;
constexpr double kLoopSeconds = kBars * 4 * kBeat;
constexpr int kMelody = 0, kHarp = 1, kBass = 2, kPad = 3;

struct Tone {
    int key;  // 0: rest
    double beats;
};

// F major; one entry per bar.
const std::vector<Tone> kTune[kBars] = {
    {{69, 2}, {72, 1}, {69, 1}},
    {{74, 2}, {72, 1}, {69, 1}},
    {{70, 1.5}, {69, 0.5}, {67, 1}, {65, 1}},
    {{67, 2}, {64, 1}, {67, 1}},
    {{69, 2}, {72, 1}, {77, 1}},
    {{76, 2}, {74, 1}, {72, 1}},
    {{74, 1}, {72, 1}, {70, 1}, {67, 1}},
    {{65, 3}, {0, 1}},
    {{74, 1.5}, {72, 0.5}, {70, 1}, {74, 1}},
    {{72, 2}, {67, 2}},
    {{72, 1.5}, {70, 0.5}, {69, 1}, {72, 1}},
    {{69, 2}, {65, 2}},
    {{70, 1}, {69, 1}, {67, 1}, {70, 1}},
    {{67, 1}, {69, 1}, {70, 1}, {72, 1}},
    {{74, 2}, {72, 1}, {69, 1}},
    {{67, 2}, {64, 1}, {67, 1}},
};

// Chords as the lowest root (MIDI) and the quality; two chords in bar 7.
struct Chord {
    int root;
    bool minor;
};
const std::vector<Chord> kHarmony[kBars] = {
    {{53, false}},
    {{50, true}},
    {{46, false}},
    {{48, false}},
    {{53, false}},
    {{45, true}},
    {{46, false}, {48, false}},
    {{53, false}},
    {{46, false}},
    {{48, false}},
    {{45, true}},
    {{50, true}},
    {{46, false}},
    {{48, false}},
    {{46, false}},
    {{48, false}},
};

// Rolling harp eighths: root, fifth, octave, tenth, and back down.
void harpBar(MidiSong& song, const Chord& chord, double at, int eighths) {
    const int third = chord.minor ? 3 : 4;
    const int pattern[8] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
    for (int e = 0; e < eighths; ++e) {
        song.note(kHarp, chord.root + pattern[e], e == 0 ? 52 : 42, at + e * kBeat / 2,
                  kBeat * 1.5);
    }
}

// The bars from firstBar to the end, with bar 0 of the tune at time `start`.
void addBars(MidiSong& song, double start, int firstBar) {
    for (int bar = firstBar; bar < kBars; ++bar) {
        const double barStart = start + bar * 4 * kBeat;
        double beat = 0;
        for (const Tone& tone : kTune[bar]) {
            if (tone.key) {
                song.note(kMelody, tone.key + 12, 74, barStart + beat * kBeat,
                          tone.beats * kBeat * 0.95);
            }
            beat += tone.beats;
        }
        const auto& chords = kHarmony[bar];
        const int eighthsEach = 8 / int(chords.size());
        for (size_t c = 0; c < chords.size(); ++c) {
            const double at = barStart + c * eighthsEach * kBeat / 2;
            harpBar(song, chords[c], at, eighthsEach);
            song.note(kBass, chords[c].root - 12 + (chords[c].root < 48 ? 12 : 0), 60, at,
                      kBeat * 1.8);
            const int third = chords[c].minor ? 3 : 4;
            for (int offset : {12, 12 + third, 19}) {
                song.note(kPad, chords[c].root + offset, 34, at, eighthsEach * kBeat / 2);
            }
        }
    }
}

constexpr int kPreRollBars = 2;
constexpr double kPreRoll = kPreRollBars * 4 * kBeat;

// The tune once, after the end of its own last bars: what rings on from them (long notes,
// reverb) is heard at the start, exactly as when the tune follows itself in the loop.
MidiSong loopSong() {
    MidiSong song;
    song.program(kMelody, gm::kMusicBox);
    song.program(kHarp, gm::kHarp);
    song.program(kBass, gm::kPizzicato);
    song.program(kPad, gm::kStringPad);
    const int volumes[] = {90, 80, 80, 45};
    for (int channel = 0; channel < 4; ++channel) {
        song.controller(channel, 7, volumes[channel]);
        song.controller(channel, 91, 60);
    }
    addBars(song, kPreRoll - kLoopSeconds, kBars - kPreRollBars);
    addBars(song, kPreRoll, 0);
    // Keeps the renderer going to the very end of the tune.
    song.controller(kMelody, 91, 60, kPreRoll + kLoopSeconds + 0.5);
    return song;
}

}  // namespace

Job musicLoopJob(const fs::path& resDir, const fs::path& workDir) {
    const fs::path dir = workDir / "music";
    fs::create_directories(dir);
    const fs::path midi = dir / "music.mid";
    const fs::path rendered = dir / "music_render.wav";
    const fs::path wav = dir / "music.wav";
    const fs::path mp3 = resDir / "music.mp3";
    const MidiSong song = loopSong();
    const long samples = long(kLoopSeconds * 44100);
    const long preRoll = long(kPreRoll * 44100);
    Job job("music.mp3");
    job.step("midi " + digest(song.bytes()), [=](const fs::path&) { return song.write(midi); })
        .command(renderMidi(midi, rendered))
        .command({"sox", rendered.string(), wav.string(), "trim", std::to_string(preRoll) + "s",
                  std::to_string(samples) + "s", "gain", "-n", "-2"})
        .command(encodeMp3(wav, mp3, 4))
        .output(mp3);
    return job;
}

}  // namespace assetgen::sound
