#pragma once
// Audio for headless runs and tests: plays nothing, records every call as an event
// ("sound", "sound_stop", "music") and keeps virtual-time durations read from the MP3 files,
// so that isMusicPlaying is true only while a once-played track lasts.

#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"

namespace engine {

class RecordingAudio : public Audio {
public:
    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan,
                   float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }
    void update(float dt) override;

    // What tests look at.
    const std::string& musicFile() const { return musicFile_; }
    bool musicLooping() const { return musicLoop_; }
    int playingEffectCount() const;

    // Duration of an MP3 resource in seconds (0 when missing or unreadable); cached.
    double durationOf(const std::string& file);

private:
    struct Effect {
        std::string file;
        double remaining;  // seconds left; ignored when looping
        bool loop;
    };
    std::unordered_map<int, Effect> effects_;
    std::unordered_map<std::string, double> durations_;
    int nextId_ = 1;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicLoop_ = false;
    double musicRemaining_ = 0;
    float volume_ = 1.0f;
};

// Duration of MP3 data in seconds, from its frame headers (Xing/Info when present).
double mp3Duration(const unsigned char* data, size_t size);

}  // namespace engine
