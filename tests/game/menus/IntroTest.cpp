// The splash: its pictures' timeline, and the hand-over to the title menu at 6 s whatever the
// child does; start-up runs it first.
#include "engine/assets/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/menus/Intro.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu2.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

using engine::Sprite;

class IntroTest : public menustest::MenusTest {
  protected:
    Sprite* picture(engine::Scene* intro, const std::string& name) {
        for (engine::Node* child : intro->children())
            if (auto* sprite = dynamic_cast<Sprite*>(child);
                sprite && sprite->textureName() == name)
                return sprite;
        ADD_FAILURE() << "no picture " << name;
        return nullptr;
    }
};

TEST_F(IntroTest, StartUpRunsTheSplashFirstWithItsJingle) {
    AppDelegate::launch(*director);
    frame();
    EXPECT_TRUE(inScene(SceneId::Intro));
    ASSERT_EQ(soundsNamed("res/pellwicktag.mp3").size(), 1u);
}

// Taps everywhere, all the time, change nothing: the title menu arrives at 6.0 s.
TEST_F(IntroTest, HandsOverAtSixSecondsWhateverTheChildDoes) {
    start<Intro>(SceneId::Intro);
    double began = director->time() - gametest::kFrame;
    int taps = 0;
    while (director->time() < began + 5.95) {
        tap({float(40 * (taps % 12)), float(25 * (taps % 13))});
        ++taps;
        EXPECT_TRUE(inScene(SceneId::Intro)) << "at " << director->time() - began;
    }
    run(0.1);
    EXPECT_TRUE(inScene(SceneId::MainMenu));
    ASSERT_EQ(entered("MainMenu"), 1);
    for (size_t i = 0; i < events.size(); ++i) {
        const engine::EventValue* name = events[i].find("name");
        if (events[i].type != "scene" || *name != engine::EventValue{std::string("MainMenu")})
            continue;
        EXPECT_NEAR(eventTimes[i] - began, 6.0, 1.5 * gametest::kFrame);
    }
}

// Before the splash's first frame the window's size is not known, so a picture decoded then
// would be held at its full size and reduced again when it is uploaded.
TEST_F(IntroTest, TheTitlesPicturesAreDecodedAheadOnceTheSplashHasDrawn) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.clear();
    cache.setDecodeOnLoad(true);  // as the desktop runner has it
    director->runWithScene(Intro::createScene());
    cache.pollAsync(true);
    EXPECT_FALSE(cache.contains("res/bg_intro_abc.png")) << "decoded before the first frame";
    frames(3);
    cache.pollAsync(true);
    auto backdrop = cache.get("res/bg_intro_abc.png");
    EXPECT_TRUE(backdrop && backdrop->hasPixels()) << "not decoded ahead during the splash";
    cache.setDecodeOnLoad(false);
}

// A child often taps play at once: the hub's pictures, the title's as well, are decoded by the
// end of the splash, not beside the title's first frame.
TEST_F(IntroTest, TheHubsPicturesAreDecodedAheadBeforeTheTitleComes) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.clear();
    cache.setDecodeOnLoad(true);
    start<Intro>(SceneId::Intro);
    run(Intro::kHandOverDelay - 0.1);
    cache.pollAsync(true);
    ASSERT_TRUE(inScene(SceneId::Intro));
    std::vector<const char*> pictures = MainMenu::pictures();
    for (const char* hub : MainMenu2::pictures())
        pictures.push_back(hub);
    for (const char* name : pictures) {
        auto picture = cache.contains(name) ? cache.get(name) : nullptr;
        EXPECT_TRUE(picture && picture->hasPixels()) << name << " is not decoded";
    }
    cache.setDecodeOnLoad(false);
}

// A sound played before it is loaded is decoded there and then: the title's jingle, played by
// its set-up, is loaded during the splash.
TEST_F(IntroTest, TheTitlesJingleIsLoadedBeforeTheTitlePlaysIt) {
    notePreloads();
    start<Intro>(SceneId::Intro);
    run(Intro::kHandOverDelay - 0.1);
    ASSERT_TRUE(inScene(SceneId::Intro));
    EXPECT_TRUE(preloaded("res/intro.mp3"));
    run(0.2);
    EXPECT_TRUE(inScene(SceneId::MainMenu));
    EXPECT_EQ(soundsNamed("res/intro.mp3").size(), 1u);
}

TEST_F(IntroTest, PicturesFollowTheirTimeline) {
    // Looked at before its first frame, then run.
    auto* intro = Intro::createScene();
    director->runWithScene(intro);
    engine::Vec2 o = origin();
    engine::Size v = visible();
    Sprite* logo = picture(intro, "res/pellwick_logo.png");
    Sprite* blink = picture(intro, "res/pellwick_logo_1.png");
    Sprite* emblem = picture(intro, "res/pellwick_logo_unicorn.png");
    Sprite* notice = picture(intro, "res/pellwick_notice.png");
    Sprite* sky = picture(intro, "res/pellwick_sky.png");
    ASSERT_TRUE(logo && blink && emblem && notice && sky);
    engine::Vec2 logoPlace{o.x + v.width / 2, o.y + v.height / 2 + 35};
    // Drawn in the order they were added: the blinking logo over the main one.
    const auto& children = intro->children();
    EXPECT_LT(std::find(children.begin(), children.end(), logo),
              std::find(children.begin(), children.end(), blink));
    // The sky under everything, over the whole visible area.
    EXPECT_EQ(children.front(), sky);
    engine::Rect skyBox = sky->boundingBox();
    EXPECT_NEAR(skyBox.minX(), o.x, 0.01);
    EXPECT_NEAR(skyBox.minY(), o.y, 0.01);
    EXPECT_NEAR(skyBox.maxX(), o.x + v.width, 0.01);
    EXPECT_NEAR(skyBox.maxY(), o.y + v.height, 0.01);

    // Just below the screen, four times its size; the emblem beyond the right edge.
    EXPECT_NEAR(logo->scale(), 4, 0.05);
    EXPECT_LT(logo->boundingBox().maxY(), o.y + 1);
    EXPECT_GT(emblem->boundingBox().minX(), o.x + v.width - 1);
    EXPECT_LT(notice->boundingBox().maxY(), o.y);
    EXPECT_FALSE(blink->isVisible());

    frame();
    run(1.2);  // the emblem is on its way in
    EXPECT_GT(emblem->position().x, o.x + v.width / 2 + 1);
    EXPECT_LT(emblem->position().x, o.x + v.width);
    run(0.5);  // 1.7 s: the jump is over and the emblem has arrived
    EXPECT_NEAR(logo->scale(), 1, 1e-4);
    EXPECT_NEAR(logo->position().x, logoPlace.x, 1e-3);
    EXPECT_NEAR(logo->position().y, logoPlace.y, 1e-3);
    EXPECT_NEAR(emblem->position().x, o.x + v.width / 2, 1e-3);
    EXPECT_NEAR(emblem->position().y, o.y + v.height / 2 - 50, 1e-3);

    run(2.0);  // 3.7 s: the blinking logo covers the main one
    EXPECT_TRUE(blink->isVisible());
    EXPECT_EQ(blink->position(), logoPlace);
    run(0.3);  // 4.0 s: hidden again; the notice has risen
    EXPECT_FALSE(blink->isVisible());
    EXPECT_NEAR(notice->position().y, o.y + v.height / 4 - 30, 1e-3);
}

}  // namespace
