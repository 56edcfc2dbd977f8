#pragma once
// The game's sound through SDL2_mixer: effects on 32 channels, one music stream. Effect ids
// are never reused, and stay valid after their channel went to another sound (stopping such
// an id does nothing). Every call is also reported as an engine event, as headless runs do.
// With no sound device it falls back to SDL's dummy driver, so timing still behaves.
// Preloaded effects are decoded on a thread of their own. Decoded effects are kept within a
// budget: a long play hears hundreds of voices (about 90 MB decoded), so the least recently
// played ones that are silent now are decoded again if needed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "platform/sdl/EffectDecoder.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class MixerAudio : public engine::Audio {
  public:
    static constexpr int kChannels = 32;
    // About 35 s of sound at 44.1 kHz stereo: the voices and effects of a scene, with room.
    static constexpr size_t kEffectBudgetBytes = size_t(6) << 20;

    explicit MixerAudio(size_t effectBudgetBytes = kEffectBudgetBytes);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool isOpen() const { return open_; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(int id) const;
    size_t effectBytesHeld() const { return effectBytes_; }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }

  private:
    struct HeldEffect {
        Mix_Chunk* chunk = nullptr;           // null: missing, unreadable or still decoding
        std::future<DecodedEffect> decoding;  // valid while the decoder has it
        std::string path;                     // the file the decoder was given
        uint64_t lastUse = 0;
    };

    Mix_Chunk* effect(const std::string& file);
    void holdDecoded(const std::string& file, HeldEffect& held, DecodedEffect decoded);
    void collectDecodedEffects();
    void keepEffectsWithinBudget(const std::string& keep);
    bool isChunkPlaying(const Mix_Chunk* chunk) const;
    Mix_Music* music(const std::string& file);
    int channelOf(int id) const;

    bool open_ = false;
    std::unordered_map<std::string, HeldEffect> effects_;
    size_t effectBudget_;
    size_t effectBytes_ = 0;
    uint64_t useClock_ = 0;
    std::unique_ptr<EffectDecoder> decoder_;  // while the mixer is open
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::vector<int> channelOwner_;  // effect id per channel, 0 for none
    int nextId_ = 1;
    std::string musicFile_;
    bool musicLoop_ = false;
    float volume_ = 1.0f;
};

}  // namespace desktop
