#include "game/common/ParticleRainbow.h"

#include "engine/core/Log.h"
#include "game/app/Utilities.h"

ParticleRainbow* ParticleRainbow::createParticleRainbow(engine::Vec2 position) {
    auto* rainbow = engine::createNode<ParticleRainbow>();
    rainbow->emission_ = position;
    rainbow->puffCount_ = 0;
    return rainbow;
}

void ParticleRainbow::onEnter() {
    engine::Layer::onEnter();
    // A layer that comes back into a scene after its trail has run does not start another.
    if (puffCount_ == 0) updateParticleRainbow(0);
}

void ParticleRainbow::updateParticleRainbow(float dt) {
    (void)dt;
    int colour = puffCount_ % kColours;
    Utilities::addParticleBurst(this, engine::stringf("res/particle_%i.plist", colour), emission_);
    if (puffCount_ >= kPuffs - 1)
        scheduleOnce([this](float elapsed) { removeSelf(elapsed); }, kLinger, "removeSelf");
    else
        scheduleOnce([this](float elapsed) { updateParticleRainbow(elapsed); }, kPuffInterval,
                     "puff");
    ++puffCount_;
}

void ParticleRainbow::removeSelf(float dt) {
    (void)dt;
    unscheduleAllCallbacks();
    removeFromParent();
}
