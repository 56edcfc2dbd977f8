/*
 * Loads a particle effect, configures it and hangs it on a parent; a caller keeping the returned
 * pointer must allow for the node removing itself.
 */
#include "engine/particles/ParticleSystem.h"
#include "game/app/Utilities.h"

engine::ParticleSystem* Utilities::addParticleBurst(engine::Node* parent, const std::string& file,
                                                    engine::Vec2 position, int zOrder) {
    auto* burst = engine::ParticleSystem::create(file);
    burst->setPosition(position);
    burst->setAutoRemoveOnFinish(true);
    burst->setBlendFunc(engine::BlendFunc::premultiplied());
    parent->addChild(burst, zOrder);
    return burst;
}
