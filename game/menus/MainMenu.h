#pragma once
// The title screen: the title picture, the cat in its hat, the big rotating play button that
// opens the hub, the swinging more-games sign, the small rate, mail and web buttons and the music
// button. The first display of a launch plays the title jingle and then starts the music; every
// tenth display ever asks the platform for its rating prompt.

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class Cat;

class MainMenu : public engine::Scene {
  public:
    // Button tags.
    static constexpr int kPlayTag = 1;
    static constexpr int kMoreGamesTag = 16;
    static constexpr int kRateTag = 27;
    static constexpr int kMailTag = 37;
    static constexpr int kWebTag = 17;
    // Hub entries counted towards the rating prompt are kept at most at this on every display.
    static constexpr int kMaxHubEntries = 4;
    static constexpr int kReviewEveryDisplays = 10;
    static constexpr float kMusicDelay = 3.9f;
    static constexpr float kNotificationDelay = 0.75f;

    static MainMenu* createScene();
    static std::vector<const char*> pictures();
    // The title's pictures start decoding in the background (the splash, which always hands
    // over to the title, asks while it shows).
    static void prefetchPictures();
    // What the splash makes ahead and holds until it goes: the title's pictures decoded by
    // then (held, they no longer count against the budget for guesses, which leaves room for
    // the hub's) and a cat like the title's, whose skeleton the title's cat then shares
    // instead of reading it in the title's set-up. The title's jingle starts loading too.
    struct Ahead {
        std::vector<engine::RefPtr<engine::Texture>> pictures;
        engine::RefPtr<engine::Node> cat;
    };
    static Ahead prepareAhead();

    void play(engine::MenuItem* button);
    void mute(engine::MenuItem* button);
    void startMusic(float dt);
    void startNotification(float dt);
    void onEnter() override;
    void onExit() override;

    engine::Layer* frontLayer() const { return frontLayer_; }
    Cat* cat() const { return cat_; }
    engine::MenuItemImage* playButton() const { return playButton_; }
    engine::MenuItemImage* musicButton() const { return musicButton_; }

  private:
    void setUp();
    void countDisplay();
    void addTitle();
    void addCat();
    void addMoreGamesSign(engine::MenuItemImage* invisibleButton);
    void addSmallButtons(engine::MenuItemImage* rate, engine::MenuItemImage* mail,
                         engine::MenuItemImage* web);
    void addPlayButton();

    engine::Layer* frontLayer_ = nullptr;
    Cat* cat_ = nullptr;
    engine::MenuItemImage* musicButton_ = nullptr;
    engine::MenuItemImage* playButton_ = nullptr;
    std::vector<engine::RefPtr<engine::Texture>> hubPictures_;
};
