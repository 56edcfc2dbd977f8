/*
 * Checks how the length of an MP3 is worked out from its frames, and how the recording audio
 * backend uses that length to decide when sounds end. The helpers build MP3 data in memory from
 * frames, tags and filler. The fixture writes such data to a temporary resource folder, and its
 * run function feeds the backend small time steps in place of a real clock. What the backend was
 * asked to do is read back from captured events.
 */
#include "ServiceTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudio.h"

using engine::RecordingAudio;
using namespace services_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(const Bytes& frame, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The size is stored in four bytes of seven bits each, highest first, and leaves out the ten
// header bytes. A body of 300 bytes is written as 0, 0, 2, 44, since 2 * 128 + 44 = 300.
Bytes id3v2Tag(size_t bodySize) {
    Bytes tag = {'I', 'D', '3', 4, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(uint8_t((bodySize >> shift) & 0x7F));
    tag.resize(10 + bodySize, 0);
    return tag;
}

// A first frame carrying an Info header that counts `frames` frames.
Bytes infoFrame(uint32_t frames) {
    Bytes frame = mp3Frame(3, 9, 0, 417);  // MPEG 1, 128 kbit/s, 44.1 kHz, stereo
    // The Info header follows the 4-byte frame header and the 32 bytes of side information of an
    // MPEG 1 stereo frame.
    size_t at = 4 + 32;
    const char* tag = "Info";
    std::copy(tag, tag + 4, frame.begin() + ptrdiff_t(at));
    frame[at + 7] = 1;  // flags: frame count present
    // The count is written with its high byte first: 1000 becomes 0, 0, 3, 232.
    for (int i = 0; i < 4; ++i)
        frame[at + 8 + i] = uint8_t(frames >> (24 - 8 * i));
    return frame;
}

}  // namespace

TEST(Mp3Duration, ReadsFrameHeaders) {
    // Frame sizes: 144 (MPEG 1) or 72 (MPEG 2 and 2.5) × bit rate / sample rate.
    const Bytes mpeg1 = mp3Frame(3, 9, 0, 417);  // 128 kbit/s: 1152 samples at 44.1 kHz
    struct Case {
        const char* name;
        Bytes data;
        double seconds;
    };
    // A frame holds 1152 samples in MPEG 1 and 576 in the other versions, so 20 frames at 8 kHz
    // last 1.44 s. An Info count overrides the frames really present: 1000, not the few in the
    // data. The garbage contains a false sync word, which must not be taken for a frame. The last
    // tag claims 127 * 128 + 127 = 16383 bytes, far more than the 834 that follow, so no frame is
    // found.
    const Case cases[] = {
        {"MPEG 1 at 44.1 kHz", repeat(mpeg1, 100), 100 * 1152 / 44100.0},
        {"padded frames mixed in", repeat(mp3Frame(3, 9, 0, 417, true), 3) + repeat(mpeg1, 2),
         5 * 1152 / 44100.0},
        {"MPEG 1 mono at 32 kHz", repeat(mp3Frame(3, 5, 2, 288, false, true), 40),
         40 * 1152 / 32000.0},
        {"MPEG 2 at 22.05 kHz", repeat(mp3Frame(2, 8, 0, 208), 50), 50 * 576 / 22050.0},
        {"MPEG 2.5 at 8 kHz", repeat(mp3Frame(0, 4, 2, 288), 20), 20 * 576 / 8000.0},
        {"after an ID3v2 tag", id3v2Tag(300) + repeat(mpeg1, 10), 10 * 1152 / 44100.0},
        {"garbage before the first frame", Bytes{1, 2, 0xFF, 0xFB, 9} + repeat(mpeg1, 10),
         10 * 1152 / 44100.0},
        {"an ID3v1 tag at the end", repeat(mpeg1, 10) + Bytes{'T', 'A', 'G'} + Bytes(125, 0),
         10 * 1152 / 44100.0},
        {"a cut-off last frame", repeat(mpeg1, 10) + Bytes(mpeg1.begin(), mpeg1.begin() + 100),
         10 * 1152 / 44100.0},
        {"an Info frame count", infoFrame(1000) + repeat(mpeg1, 2), 1000 * 1152 / 44100.0},
        {"no frames at all", Bytes(5000, 0x55), 0},
        {"a lone sync word", Bytes{0xFF, 0xFB, 0x90, 0x00, 1, 2, 3}, 0},
        {"empty", Bytes{}, 0},
        {"a tag that claims more than there is",
         Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0x7F, 0x7F} + repeat(mpeg1, 2), 0},
    };
    // The tolerance is far below the length of one frame, so a single frame too many or too few
    // fails the case.
    for (const auto& c : cases)
        EXPECT_NEAR(engine::mp3Duration(c.data.data(), c.data.size()), c.seconds, 1e-9) << c.name;
}

class RecordingAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::shared().setRoot(root.path());
        // Integer division gives 76 and the extra one makes 77 frames, or 77 * 576 / 22050 = 2.01
        // s: just over two seconds, never under.
        writeFile(root / "res/two_seconds.mp3",
                  repeat(mp3Frame(2, 8, 0, 208), 2 * 22050 / 576 + 1));
        writeFile(root / "res/pop.mp3", repeat(mp3Frame(3, 9, 0, 417), 10));  // 0.26 s
        // This file exists but holds no MP3 frames, unlike the missing one it is tested beside.
        writeFile(root / "res/not_sound.mp3", "just text");
    }
    void TearDown() override { engine::Resources::shared().setRoot({}); }

    // Steps whole frames of 1/60 s and drops a remaining fraction: 0.5 s is 30 updates.
    void run(RecordingAudio& audio, double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame)
            audio.update(1 / 60.0f);
    }

    // Members are destroyed in reverse order, so the audio goes first, then the event capture,
    // then the folder.
    TempDir root;
    EventCapture events;
    RecordingAudio audio;
};

TEST_F(RecordingAudioTest, MusicPlayedOnceLastsAsLongAsItsFile) {
    EXPECT_NEAR(audio.durationOf("res/two_seconds.mp3"), 2.0, 0.03);
    audio.playMusic("res/two_seconds.mp3", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    // The checks at 1.9 s and 2.1 s lie on either side of the file's 2.01 s.
    run(audio, 1.9);
    EXPECT_TRUE(audio.isMusicPlaying());
    run(audio, 0.2);
    EXPECT_FALSE(audio.isMusicPlaying());
    // The file name outlasts the playing, so it cannot be used to tell whether music is on.
    EXPECT_EQ(audio.musicFile(), "res/two_seconds.mp3");
}

TEST_F(RecordingAudioTest, LoopingMusicPlaysUntilStopped) {
    audio.playMusic("two_seconds.mp3", true);  // found under res/
    // Long enough for the file to play through more than four times.
    run(audio, 10);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.musicLooping());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("two_seconds.mp3", true);  // it stays loaded for a later play
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(RecordingAudioTest, MusicCallsAreRecordedWithEveryField) {
    audio.playMusic("res/two_seconds.mp3", true);
    audio.setMusicVolume(0.5f);
    audio.setMusicVolume(7.0f);  // clamped
    audio.stopMusic();
    auto music = events.ofType("music");
    ASSERT_EQ(music.size(), 4u);
    const char* actions[] = {"play", "volume", "volume", "stop"};
    // The first play reports the default volume, and the 7.0 is recorded as the clamped 1.0. The
    // stop event still carries the file, loop flag and volume of the music it ends.
    const double volumes[] = {1.0, 0.5, 1.0, 1.0};
    for (size_t i = 0; i < music.size(); ++i) {
        EXPECT_EQ(EventCapture::text(music[i], "action"), actions[i]);
        EXPECT_EQ(EventCapture::text(music[i], "file"), "res/two_seconds.mp3");
        EXPECT_EQ(*music[i].find("loop"), engine::EventValue(true));
        EXPECT_EQ(*music[i].find("volume"), engine::EventValue(volumes[i]));
    }
    EXPECT_EQ(audio.musicVolume(), 1.0f);
}

TEST_F(RecordingAudioTest, EffectsGetFreshIdsAndEndWithTheirFile) {
    int first = audio.playEffect("res/pop.mp3", false, 1, 0, 1);
    int looped = audio.playEffect("res/pop.mp3", true, 1.2f, -0.5f, 0.8f);
    EXPECT_NE(first, looped);
    EXPECT_EQ(audio.playingEffectCount(), 2);
    // The file lasts 0.26 s, so by now the effect played once has run out.
    run(audio, 0.5);
    EXPECT_EQ(audio.playingEffectCount(), 1) << "the looping effect plays on";
    audio.stopEffect(looped);
    EXPECT_EQ(audio.playingEffectCount(), 0);
    auto sounds = events.ofType("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(EventCapture::text(sounds[0], "file"), "res/pop.mp3");
    EXPECT_EQ(*sounds[1].find("id"), engine::EventValue(int64_t{looped}));
    auto stops = events.ofType("sound_stop");
    // One event for two effects: the one that ended by itself recorded no stop.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(*stops[0].find("id"), engine::EventValue(int64_t{looped}));
}

TEST_F(RecordingAudioTest, StopAllEffectsStopsEachInOrder) {
    // Both loop, so neither can end by itself and each stop event must come from the call below.
    int a = audio.playEffect("res/pop.mp3", true, 1, 0, 1);
    int b = audio.playEffect("res/pop.mp3", true, 1, 0, 1);
    audio.stopAllEffects();
    EXPECT_EQ(audio.playingEffectCount(), 0);
    auto stops = events.ofType("sound_stop");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(*stops[0].find("id"), engine::EventValue(int64_t{a}));
    EXPECT_EQ(*stops[1].find("id"), engine::EventValue(int64_t{b}));
}

TEST_F(RecordingAudioTest, MissingOrBrokenFilesAreSilentAndWarnedOnce) {
    for (const char* file : {"res/missing.mp3", "res/not_sound.mp3"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the single warning is counted per file and not for the whole
        // test.
        events.clear();
        int first = audio.playEffect(file, false, 1, 0, 1);
        int second = audio.playEffect(file, true, 1, 0, 1);
        // An effect that cannot sound still uses up an id, and ids keep rising.
        EXPECT_GT(second, first);
        EXPECT_EQ(audio.playingEffectCount(), 0);
        EXPECT_EQ(events.ofType("sound").size(), 2u) << "the calls are still recorded";
        audio.playMusic(file, true);
        EXPECT_FALSE(audio.isMusicPlaying());
        // Two effects and one music call used the bad file, yet only the first use may warn.
        ASSERT_EQ(events.warnings().size(), 1u);
        EXPECT_NE(events.warnings()[0].find(file), std::string::npos);
    }
}
