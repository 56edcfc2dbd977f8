#pragma once
// A particle system from a particle definition file (an XML property list). Particles are
// free: once emitted they move in the scene, not with the emitter. A missing or malformed file
// gives a system that emits nothing (warned once) and, set to remove itself, leaves at once.

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Never null.
    static ParticleSystem* create(const std::string& plistFile);
    ParticleSystem();
    ~ParticleSystem() override;

    // Leaves the parent once the duration has passed and no particle is alive.
    void setAutoRemoveOnFinish(bool remove);
    bool isAutoRemoveOnFinish() const;
    // Replace the file's colours (the variances stay).
    void setStartColor(Color4F color);
    void setEndColor(Color4F color);
    Color4F startColor() const;
    Color4F endColor() const;
    void setBlendFunc(BlendFunc blend);
    BlendFunc blendFunc() const;
    void setDuration(float seconds);
    float duration() const;

    // Emitting now (its duration has not passed); particles may still be alive after.
    bool isActive() const;
    int particleCount() const;
    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void draw(Renderer& renderer, const Affine& transform) override;
    void collectFacts(NodeFacts& facts) const override;

    // One simulation step (the node schedules it itself while it runs).
    void advance(float dt);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
