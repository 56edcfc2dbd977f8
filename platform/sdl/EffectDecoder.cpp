#include "platform/sdl/EffectDecoder.h"

#include "platform/sdl/SdlInclude.h"

#include <SDL_mixer.h>

namespace desktop {

DecodedEffect decodeEffect(const std::string& path) {
    DecodedEffect decoded;
    // The file is closed here: the mixer leaves it open when it does not know the format.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file) {
        decoded.chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
    }
    if (!decoded.chunk) decoded.error = Mix_GetError();  // SDL keeps errors per thread
    return decoded;
}

EffectDecoder::EffectDecoder() : thread_(SDL_CreateThread(run, "effects", this)) {}

EffectDecoder::~EffectDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    SDL_WaitThread(thread_, nullptr);
    for (Job& job : jobs_)
        job.result.set_value({});
}

std::future<DecodedEffect> EffectDecoder::decode(const std::string& path) {
    if (!thread_) {  // no thread to be had: decode here rather than wait for ever
        std::promise<DecodedEffect> now;
        now.set_value(decodeEffect(path));
        return now.get_future();
    }
    std::future<DecodedEffect> result;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, {}});
        result = jobs_.back().result.get_future();
    }
    wake_.notify_one();
    return result;
}

int EffectDecoder::run(void* decoder) {
    static_cast<EffectDecoder*>(decoder)->decodeUntilStopped();
    return 0;
}

void EffectDecoder::decodeUntilStopped() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.result.set_value(decodeEffect(job.path));
    }
}

}  // namespace desktop
