#pragma once
// The tracing mode menu, opened from the activity hub: expert (A to Z with the letter wall) or
// practice (one letter at a time). Entering it wipes the trace record, so an expert run started
// here begins with an empty wall.

#include "engine/scene/Scene.h"
#include "game/activities/tracing/Tracing.h"

namespace engine {
class MenuItem;
}

class MenuTrace : public engine::Scene {
  public:
    static constexpr int kExpertTag = 1;
    static constexpr int kPracticeTag = 2;

    static MenuTrace* createScene();

    // Both mode buttons: the sender's tag chooses the mode.
    void goFlash(engine::MenuItem* sender);
    void back(engine::MenuItem* sender);
    void mute(engine::MenuItem* sender);

  private:
    void setUp();

    Tracing::PictureHold tracingPictures_;  // the tracing of A's, fetched ahead
};
