#include "SungNotes.h"

#include <cmath>
#include <cstdio>

#include "Wav.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

double midiToHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

fs::path sungWav(const fs::path& workDir, const std::string& id) {
    return workDir / "sung" / (id + ".wav");
}

namespace {

// Shifts the clip from its measured pitch to the note and smooths its ends.
bool tuneClip(const fs::path& in, const fs::path& out, const SungNote& note, const fs::path& log) {
    Clip clip;
    if (!readWav(in, clip)) return false;
    const double measured = medianPitch(clip);
    const double target = midiToHz(note.key);
    Argv argv = {"sox", in.string(), out.string()};
    if (measured > 0) {
        const double cents = 1200.0 * std::log2(target / measured);
        if (std::fabs(cents) > 2) {
            argv.insert(argv.end(), {"pitch", std::to_string(int(std::lround(cents)))});
        }
    }
    if (note.bendDownTo > 0) {
        const double length = clip.seconds();
        const int cents = int(std::lround(1200.0 * std::log2(midiToHz(note.bendDownTo) / target)));
        char spec[64];
        std::snprintf(spec, sizeof spec, "%.3f,%d,%.3f", length * 0.6, cents, length * 0.12);
        argv.insert(argv.end(), {"bend", spec});
    }
    argv.insert(argv.end(), {"fade", "t", "0.004", "0", "0.03", "norm", "-3"});
    return runProgram(argv, log);
}

}  // namespace

std::vector<Job> sungNoteJobs(const std::vector<SungNote>& notes, const Voice& voice,
                              const fs::path& workDir) {
    const fs::path dir = workDir / "sung";
    fs::create_directories(dir);
    std::vector<Job> jobs;
    for (const auto& note : notes) {
        const fs::path raw = dir / (note.id + ".raw.wav");
        const fs::path trimmed = dir / (note.id + ".trim.wav");
        const fs::path out = sungWav(workDir, note.id);
        Job job("sung " + note.id);
        job.command(voice.sing(note.text, Voice::pitchForHz(midiToHz(note.key)), raw))
            .command(trimTight(raw, trimmed, 44100))
            .step("tune-1 " + voice.tag() + std::to_string(note.key) + "/" +
                      std::to_string(note.bendDownTo),
                  [=](const fs::path& log) { return tuneClip(trimmed, out, note, log); })
            .output(out);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace assetgen::sound
