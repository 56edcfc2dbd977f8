// The "sound" group: every spoken line, the letter names sung as in the alphabet song, and the
// effects. The "music" group: the background loop and the alphabet song.

#include <cstdio>

#include "../Registry.h"
#include "AlphabetSong.h"
#include "Effects.h"
#include "MusicLoop.h"
#include "SoundCheck.h"
#include "SpeechLines.h"
#include "SungNotes.h"
#include "Voice.h"
#include "Wav.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

constexpr int kSpeechRate = 22050;     // espeak-ng's own rate
constexpr double kSentenceGap = 0.22;  // seconds between the sentences of one line

// Splits "Almost! Let's try again." into its sentences, each with its own punctuation, so
// that each is said with its own tune and the pause between them stays short.
std::vector<std::string> sentencesOf(const std::string& text) {
    std::vector<std::string> sentences;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        const bool end = (text[i] == '.' || text[i] == '!' || text[i] == '?') &&
                         (i + 1 == text.size() || text[i + 1] == ' ');
        if (end || i + 1 == text.size()) {
            while (!current.empty() && current.front() == ' ')
                current.erase(current.begin());
            if (!current.empty()) sentences.push_back(current);
            current.clear();
        }
    }
    return sentences;
}

std::vector<Job> speechJobs(const std::vector<SpeechLine>& lines, const Voice& voice,
                            const fs::path& resDir, const fs::path& workDir) {
    const fs::path dir = workDir / "speech";
    fs::create_directories(dir);
    const fs::path gap = dir / "sentence_gap.wav";
    Clip silence;
    silence.rate = kSpeechRate;
    silence.samples.assign(size_t(kSentenceGap * kSpeechRate), 0.0f);
    writeWav(gap, silence);

    std::vector<Job> jobs;
    for (const auto& line : lines) {
        const std::string stem = fs::path(line.file).stem().string();
        const fs::path clean = dir / (stem + ".wav");
        const fs::path mp3 = resDir / line.file;
        Job job(line.file);
        Argv join = {"sox"};
        const auto sentences = sentencesOf(line.text);
        for (size_t k = 0; k < sentences.size(); ++k) {
            const std::string part = stem + "." + std::to_string(k);
            const fs::path raw = dir / (part + ".raw.wav");
            const fs::path trimmed = dir / (part + ".wav");
            job.command(voice.speak(sentences[k], line.style, raw))
                .command(trimTight(raw, trimmed, kSpeechRate));
            if (k > 0) join.push_back(gap.string());
            join.push_back(trimmed.string());
        }
        join.insert(join.end(), {clean.string(), "norm", std::to_string(styleGainDb(line.style)),
                                 "pad", "0.05", "0.1"});
        job.command(join).command(encodeMp3(clean, mp3, 5)).output(mp3);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// "res/%is.mp3": the letter as it is sung in the song, at its own note.
std::vector<Job> sungLetterJobs(const fs::path& resDir, const fs::path& workDir,
                                const std::vector<Job>& sungJobs) {
    std::vector<Job> jobs;
    const auto notes = letterNotes();
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string name = std::to_string(i + 1) + "s.mp3";
        const fs::path padded = workDir / "sung" / (notes[i].id + ".padded.wav");
        Job job(name);
        job.step("after " + digest(sungJobs[i].recipe()), [](const fs::path&) { return true; })
            .command({"sox", sungWav(workDir, notes[i].id).string(), padded.string(), "norm", "-1",
                      "pad", "0.05", "0.1"})
            .command(encodeMp3(padded, resDir / name, 5))
            .output(resDir / name);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::vector<fs::path> outputsOf(const std::vector<std::vector<Job>*>& batches) {
    std::vector<fs::path> files;
    for (const auto* batch : batches) {
        for (const auto& job : *batch) {
            for (const auto& f : job.outputs()) {
                if (f.extension() == ".mp3") files.push_back(f);
            }
        }
    }
    return files;
}

JobReport add(JobReport a, const JobReport& b) {
    return {a.ran + b.ran, a.kept + b.kept, a.failed + b.failed};
}

void generateSound(const Context& context) {
    const fs::path res = context.outDir / "res";
    const fs::path work = context.workDir / "sound";
    Voice voice;
    if (!voice.prepare(work)) return;

    std::vector<Job> first = speechJobs(speechLines(context.sourceDir / "data"), voice, res, work);
    std::vector<Job> sung = sungNoteJobs(letterNotes(), voice, work);
    for (auto& job : effectJobs(res, work, voice))
        first.push_back(std::move(job));
    for (auto& job : jingleJobs(res, work))
        first.push_back(std::move(job));
    for (auto& job : sung)
        first.push_back(job);
    JobReport report = runJobs(first, context.jobs, work / "keys");
    std::vector<Job> second = sungLetterJobs(res, work, sung);
    report = add(report, runJobs(second, context.jobs, work / "keys"));

    printSummary("sound", report, checkSounds(outputsOf({&first, &second}), work));
}

void generateMusic(const Context& context) {
    const fs::path res = context.outDir / "res";
    // Shares the sound group's sung notes, so that each is made once.
    const fs::path work = context.workDir / "sound";
    Voice voice;
    if (!voice.prepare(work)) return;

    std::vector<Job> sung = sungNoteJobs(songNotes(), voice, work);
    std::vector<Job> first = sung;
    first.push_back(musicLoopJob(res, work));
    JobReport report = runJobs(first, context.jobs, work / "keys");
    std::vector<Job> second = {alphabetSongJob(res, work, sung)};
    report = add(report, runJobs(second, context.jobs, work / "keys"));

    printSummary("music", report, checkSounds(outputsOf({&first, &second}), work));

    // The measured letter times go next to the assets, where the asset tests read them.
    const fs::path checks = context.outDir / ".checks";
    std::error_code error;
    fs::create_directories(checks, error);
    fs::copy_file(work / "music" / "alphabet_onsets.tsv", checks / "alphabet_onsets.tsv",
                  fs::copy_options::overwrite_existing, error);
    if (error)
        std::fprintf(stderr, "assetgen: warning: alphabet song: no onset table to keep (%s)\n",
                     error.message().c_str());
}

const bool registeredSound = registerGenerator("sound", generateSound);
const bool registeredMusic = registerGenerator("music", generateMusic);

}  // namespace

}  // namespace assetgen::sound
