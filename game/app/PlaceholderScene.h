#pragma once
// Stands in for a scene of the flow that has not been written yet: its name, and a home button
// to the hub (unless it stands in for the hub itself).

#include "engine/scene/Scene.h"
#include "game/app/Navigation.h"

class PlaceholderScene : public engine::Scene {
  public:
    static PlaceholderScene* createScene(SceneId id);
    SceneId standsFor() const { return id_; }

  private:
    void setUp(SceneId id);
    SceneId id_ = SceneId::Intro;
};
