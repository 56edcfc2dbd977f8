#pragma once
// The studio splash shown once at every launch: the logo jumps up from below, the emblem slides
// in, the logo blinks, the notice strip rises, and 6 s later the title menu takes over. It has
// no buttons and ignores touches.

#include "engine/scene/Scene.h"
#include "game/menus/MainMenu.h"

class Intro : public engine::Scene {
  public:
    static constexpr float kHandOverDelay = 6.0f;
    // By then the title's pictures, asked for at the first frames, are decoded; the logo has
    // landed and no picture is drawn for the first time until the logo blinks, so the hub's
    // decoding beside those frames slows none that uploads one.
    static constexpr float kTitleHeldAt = 2.0f;

    static Intro* createScene();
    void changeScene(float dt);
    void onEnter() override;

  private:
    void setUp();
    void holdTitle(float dt);

    MainMenu::Ahead title_;
};
