#pragma once
// A skeletal animation on screen: a JSON skeleton (the 3.8 export layout) with its text atlas,
// loaded at a scale. Animations play on numbered tracks, each holding at most one entry;
// higher tracks override what lower tracks key. A missing or malformed file gives an empty
// skeleton that draws nothing (warned once); an unknown animation name sets nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class SkeletonData;
class Texture;

// The entry of one track; valid until the track is set again or cleared.
class TrackEntry {
public:
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }
    const std::string& animationName() const { return name_; }
    bool loops() const { return loop_; }
    float trackTime() const { return time_; }

private:
    friend class SkeletonNode;
    std::string name_;
    int animation_ = -1;
    bool loop_ = false;
    float timeScale_ = 1;
    float time_ = 0;
    float duration_ = 0;
    bool completed_ = false;  // a once entry reports completion a single time
};

class SkeletonNode : public Node {
public:
    // Never null: a file that cannot be loaded gives an empty skeleton.
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                                float scale);
    SkeletonNode();
    ~SkeletonNode() override;

    // Sets an animation on a track (replacing its entry at once, no mixing); null, with a
    // warning, when the skeleton has no such animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* current(int track) const;
    // Removes every entry and leaves the pose as it is.
    void clearTracks();
    // Resets bones and slots to the skeleton's setup pose.
    void setToSetupPose();
    // Called with the track number each time an entry passes its animation's end.
    void setCompleteListener(std::function<void(int track)> listener);

    bool hasAnimation(const std::string& name) const;
    float animationDuration(const std::string& name) const;
    bool isEmpty() const;

    // Covers the attachments of the current pose, in the parent's space.
    Rect boundingBox() const override;

    void onEnter() override;
    void draw(Renderer& renderer, const Affine& transform) override;
    void collectFacts(NodeFacts& facts) const override;

    // Advances every track by dt (times their time scales) and poses the skeleton; the
    // node schedules this itself while it runs.
    void advance(float dt);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
