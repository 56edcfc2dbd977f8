#pragma once
// A page of three tiles promoting other titles by the same maker, each opening that title's
// store page, with a home button back to the title menu and the music button.

#include <array>

#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class MoreGames : public engine::Scene {
  public:
    static constexpr int kTiles = 3;
    static constexpr float kTilePitch = 115;
    static constexpr int kButtonsZ = 5000;
    static constexpr int kTilesZ = 100;

    static MoreGames* createScene();
    // The page's pictures start decoding in the background.
    static void prefetchPictures();

    void back(engine::MenuItem* button);
    void mute(engine::MenuItem* button);
    void tap(engine::MenuItem* tile);
    void onExit() override;

    int harpSound() const { return harpSound_; }
    engine::MenuItemImage* muteButton() const { return muteButton_; }
    engine::MenuItemImage* homeButton() const { return homeButton_; }
    // Tile 1..3.
    engine::MenuItemImage* tile(int tag) const { return tiles_[size_t(tag - 1)]; }

  private:
    void setUp();

    int harpSound_ = 0;
    engine::MenuItemImage* muteButton_ = nullptr;
    engine::MenuItemImage* homeButton_ = nullptr;
    std::array<engine::MenuItemImage*, kTiles> tiles_{};
};
