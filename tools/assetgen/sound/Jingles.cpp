// The three short tunes among the effects, written as MIDI and played by fluidsynth.

#include <string>

#include "Effects.h"
#include "Fluid.h"
#include "Midi.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

struct Note {
    double at;
    int key;
    double length;
    int velocity;
};

void addNotes(MidiSong& song, int channel, std::initializer_list<Note> notes) {
    for (const auto& n : notes)
        song.note(channel, n.key, n.velocity, n.at, n.length);
}

// The title jingle: a run up on the xylophone into a bright C major chord with sparkles.
MidiSong titleJingle() {
    MidiSong song;
    song.program(0, gm::kXylophone);
    song.program(1, gm::kPizzicato);
    song.program(2, gm::kStringPad);
    song.program(3, gm::kGlockenspiel);
    song.controller(2, 7, 70);
    addNotes(song, 0,
             {{0.00, 67, 0.14, 90},
              {0.15, 69, 0.14, 92},
              {0.30, 71, 0.14, 95},
              {0.45, 72, 0.30, 105},
              {0.80, 76, 0.14, 95},
              {0.95, 79, 0.14, 98},
              {1.10, 76, 0.14, 95},
              {1.25, 79, 0.18, 100},
              {1.45, 84, 1.2, 110}});
    addNotes(song, 1, {{0.45, 48, 0.3, 90}, {1.10, 43, 0.3, 85}, {1.45, 48, 0.8, 95}});
    addNotes(song, 2,
             {{1.45, 60, 1.6, 70}, {1.45, 64, 1.6, 70}, {1.45, 67, 1.6, 70}, {1.45, 72, 1.6, 70}});
    addNotes(song, 3,
             {{1.45, 84, 0.4, 80}, {1.65, 88, 0.4, 75}, {1.85, 91, 0.4, 72}, {2.05, 96, 0.8, 70}});
    song.note(kDrumChannel, 81, 70, 1.45, 0.5);  // open triangle
    return song;
}

// The studio jingle: a little marimba figure that lands on a ringing chord.
MidiSong studioJingle() {
    MidiSong song;
    song.program(0, gm::kMarimba);
    song.program(1, gm::kCelesta);
    song.program(2, gm::kHarp);
    addNotes(song, 0,
             {{0.00, 79, 0.12, 100},
              {0.12, 76, 0.12, 92},
              {0.24, 72, 0.12, 92},
              {0.36, 76, 0.12, 95},
              {0.48, 79, 0.14, 100},
              {0.65, 84, 0.9, 110}});
    addNotes(song, 1, {{0.65, 96, 0.5, 80}, {0.90, 91, 0.5, 70}, {1.15, 96, 0.8, 75}});
    addNotes(song, 2,
             {{0.65, 48, 1.5, 85},
              {0.68, 55, 1.5, 80},
              {0.71, 60, 1.5, 80},
              {0.74, 64, 1.5, 80},
              {0.77, 67, 1.5, 80}});
    return song;
}

// The more-games page: a harp sweeping up two octaves and settling on a chord.
MidiSong harpSweep() {
    MidiSong song;
    song.program(0, gm::kHarp);
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84};
    for (int i = 0; i < 15; ++i)
        song.note(0, scale[i], 70 + i * 2, 0.06 * i, 1.6 - 0.04 * i);
    addNotes(song, 0,
             {{1.05, 48, 1.8, 90},
              {1.09, 55, 1.8, 85},
              {1.13, 64, 1.8, 85},
              {1.17, 72, 1.8, 90},
              {1.21, 76, 1.8, 90}});
    return song;
}

Job jingleJob(const std::string& name, const MidiSong& song, double seconds, const fs::path& res,
              const fs::path& work) {
    const fs::path midi = work / (name + ".mid");
    const fs::path rendered = work / (name + ".render.wav");
    const fs::path wav = work / (name + ".wav");
    const fs::path mp3 = res / (name + ".mp3");
    const std::string length = std::to_string(seconds);
    const std::string fade = std::to_string(seconds * 0.4);
    Job job(name + ".mp3");
    job.step("midi " + digest(song.bytes()), [=](const fs::path&) { return song.write(midi); })
        .command(renderMidi(midi, rendered))
        .command({"sox", rendered.string(), wav.string(), "trim", "0", length, "fade", "q", "0",
                  length, fade, "norm", "-2"})
        .command(encodeMp3(wav, mp3, 4))
        .output(mp3);
    return job;
}

}  // namespace

std::vector<Job> jingleJobs(const fs::path& resDir, const fs::path& workDir) {
    const fs::path work = workDir / "jingles";
    fs::create_directories(work);
    return {jingleJob("intro", titleJingle(), 3.4, resDir, work),
            jingleJob("pellwicktag", studioJingle(), 2.6, resDir, work),
            jingleJob("harp", harpSweep(), 3.0, resDir, work)};
}

}  // namespace assetgen::sound
