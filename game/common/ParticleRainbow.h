#pragma once
// A short celebration: 14 coloured puffs fired one after another from one point, 0.08 s apart,
// cycling through the eight colours; the layer removes itself 3 s after the last puff.

#include "engine/scene/Layer.h"

class ParticleRainbow : public engine::Layer {
public:
    static constexpr int kColours = 8;
    static constexpr int kPuffs = 14;
    static constexpr float kPuffInterval = 0.08f;
    static constexpr float kLinger = 3.0f;

    // position: where the puffs start, in the space of the node the caller adds this to.
    static ParticleRainbow* createParticleRainbow(engine::Vec2 position);

    void onEnter() override;
    // One puff (timer callback).
    void updateParticleRainbow(float dt);
    // Leaves the parent and stops the timers (timer callback).
    void removeSelf(float dt);

    int puffCount() const { return puffCount_; }
    engine::Vec2 emissionPosition() const { return emission_; }

private:
    engine::Vec2 emission_;
    int puffCount_ = 0;
};
