#include "engine/audio/RecordingAudio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

void emitMusic(const char* action, const std::string& file, bool loop, float volume) {
    EventLog::shared().emit("music", {{"action", action},
                                      {"file", file},
                                      {"loop", EventValue(std::in_place_type<bool>, loop)},
                                      {"volume", volume}});
}

}  // namespace

double RecordingAudio::durationOf(const std::string& file) {
    if (auto known = durations_.find(file); known != durations_.end()) return known->second;
    double seconds = 0;
    if (auto bytes = Resources::shared().read(file)) {
        seconds = mp3Duration(bytes->data(), bytes->size());
        if (seconds <= 0) warnOnce("not-mp3:" + file, "not an MP3 sound: " + file);
    }
    durations_[file] = seconds;
    return seconds;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    durationOf(file);
}

int RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                               float gain) {
    (void)pitch, (void)pan, (void)gain;
    int id = nextId_++;
    EventLog::shared().emit("sound", {{"file", file}, {"id", id}});
    // A file that cannot be played stays silent, but the caller still gets its own id.
    double seconds = durationOf(file);
    if (seconds > 0) effects_[id] = Effect{file, seconds, loop};
    return id;
}

void RecordingAudio::stopEffect(int id) {
    EventLog::shared().emit("sound_stop", {{"id", id}});
    effects_.erase(id);
}

void RecordingAudio::stopAllEffects() {
    std::vector<int> ids;
    for (const auto& [id, effect] : effects_)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        stopEffect(id);
}

int RecordingAudio::playingEffectCount() const {
    return static_cast<int>(effects_.size());
}

void RecordingAudio::preloadMusic(const std::string& file) {
    durationOf(file);
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoop_ = loop;
    musicRemaining_ = durationOf(file);
    musicPlaying_ = musicRemaining_ > 0;
    emitMusic("play", file, loop, volume_);
}

void RecordingAudio::stopMusic() {
    musicPlaying_ = false;
    emitMusic("stop", musicFile_, musicLoop_, volume_);
}

bool RecordingAudio::isMusicPlaying() const {
    return musicPlaying_;
}

void RecordingAudio::setMusicVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    emitMusic("volume", musicFile_, musicLoop_, volume_);
}

void RecordingAudio::update(float dt) {
    if (musicPlaying_ && !musicLoop_) {
        musicRemaining_ -= dt;
        if (musicRemaining_ <= 0) musicPlaying_ = false;
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        Effect& effect = it->second;
        if (!effect.loop) effect.remaining -= dt;
        it = !effect.loop && effect.remaining <= 0 ? effects_.erase(it) : std::next(it);
    }
}

}  // namespace engine
