#pragma once
// The flashcard set menu: three buttons, one per set of picture words (the words of world 1,
// 2 or 3). The choice goes to "current_world" and the flashcards open at A.

#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class MenuFlash : public engine::Scene {
  public:
    static constexpr int kSets = 3;
    // The middle button stands at the centre, the others this far above and below.
    static constexpr float kSetSpacing = 70;

    static MenuFlash* createScene();
    // The set menu's pictures for the present settings start decoding in the background.
    static void prefetchPictures();

    void onEnter() override;
    void goFlash(engine::MenuItem* sender);
    void back(engine::MenuItem* sender);
    void mute(engine::MenuItem* sender);

  private:
    void setUp();
};
