#pragma once
// The alphabet song to the traditional tune: every letter is sung at the moment the jumping
// scene's label for it takes off, 1.5 + 0.37 i + adjust(i) seconds after the song starts.

#include <filesystem>
#include <vector>

#include "ProcessRunner.h"
#include "SungNotes.h"
#include "Voice.h"

namespace assetgen::sound {

// When letter i (0 for A .. 25 for Z) is sung, in seconds from the start of the song.
double letterTime(int i);

// The sung notes of the 26 letters ("letter_1" .. "letter_26"), each on its note of the tune.
std::vector<SungNote> letterNotes();
// Every sung syllable of the song: the letters and the words of the last line.
std::vector<SungNote> songNotes();

// The job that builds "res/alphabet.mp3" from the sung notes (made by sungJobs, which must
// have run) and checks the letter onsets on the voice track; the table of onsets is written
// to workDir/music/alphabet_onsets.tsv.
Job alphabetSongJob(const std::filesystem::path& resDir, const std::filesystem::path& workDir,
                    const std::vector<Job>& sungJobs);

}  // namespace assetgen::sound
