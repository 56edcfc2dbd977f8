#pragma once
// The game's sound through SDL2_mixer: effects on 32 channels, one music stream. Effect ids
// are never reused, and stay valid after their channel went to another sound (stopping such
// an id does nothing). Every call is also reported as an engine event, as headless runs do.
// With no sound device it falls back to SDL's dummy driver, so timing still behaves.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class MixerAudio : public engine::Audio {
  public:
    static constexpr int kChannels = 32;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool isOpen() const { return open_; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(int id) const;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }

  private:
    Mix_Chunk* effect(const std::string& file);
    Mix_Music* music(const std::string& file);
    int channelOf(int id) const;

    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> effects_;  // null: missing or unreadable
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::vector<int> channelOwner_;  // effect id per channel, 0 for none
    int nextId_ = 1;
    std::string musicFile_;
    bool musicLoop_ = false;
    float volume_ = 1.0f;
};

}  // namespace desktop
