// Decoding ahead: the pictures a scene shows first are all decoded already when a scene that
// was told it comes next is made, so its set-up leaves nothing to decode in its first frame.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/Review.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

class PrefetchTest : public menustest::MenusTest {
  protected:
    void TearDown() override {
        engine::TextureCache::shared().setDecodeOnLoad(false);
        MenusTest::TearDown();
    }

    // The pictures of the sprites under `node`.
    static void shown(const engine::Node* node, std::vector<std::string>& names) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
            if (engine::Texture* texture = sprite->texture(); texture && !texture->isRenderTarget())
                names.push_back(texture->name());
        for (const engine::Node* child : node->children())
            shown(child, names);
    }
    // The pictures of the sprites under `node` that have no pixels yet.
    static void undecoded(const engine::Node* node, std::vector<std::string>& names) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
            if (engine::Texture* texture = sprite->texture();
                texture && !texture->hasPixels() && !texture->isRenderTarget())
                names.push_back(texture->name());
        for (const engine::Node* child : node->children())
            undecoded(child, names);
    }
};

TEST_F(PrefetchTest, EveryPictureAPrefetchedSceneShowsIsDecodedBeforeItsSetUp) {
    struct Case {
        const char* name;
        SceneId scene;
        bool capitals, muted;
    };
    const Case cases[] = {
        {"title", SceneId::MainMenu, true, false},
        {"hub", SceneId::MainMenu2, true, false},
        {"hub in small letters, muted", SceneId::MainMenu2, false, true},
        {"map", SceneId::Level, true, false},
        {"more games", SceneId::MoreGames, true, true},
        {"review prompt", SceneId::Review, true, false},
        {"set menu in small letters", SceneId::MenuFlash, false, false},
        {"flashcards", SceneId::Flashcards, true, false},
        {"flashcards in small letters", SceneId::Flashcards, false, false},
    };
    engine::TextureCache& cache = engine::TextureCache::shared();
    engine::Settings& settings = director->settings();
    StoreLinks links;
    links.promotedTitle = "https://example.org/promoted";  // the hub's fifth tile shows
    StoreLinks::setShared(links);
    cache.setDecodeOnLoad(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setBool(keys::kIsCaps, c.capitals);
        settings.setBool(keys::kMuteMusic, c.muted);
        cache.clear();
        navigation::prefetch(c.scene);
        cache.pollAsync(true);
        engine::RefPtr<engine::Scene> scene(navigation::createScene(c.scene));
        std::vector<std::string> late;
        undecoded(scene.get(), late);
        EXPECT_EQ(late, std::vector<std::string>{});
        cache.pollAsync(true);  // the scene's own background loads
    }
    EXPECT_EQ(countOf("warning"), 0);
}

// A child who taps as soon as a scene shows: the play button of the title (the hub's pictures
// were decoded during the splash and kept through the title's arrival), the prompt's close,
// the map's home button (a tenth of a second is the quickest tap).
TEST_F(PrefetchTest, TheSceneTappedForAsSoonAsTheOneBeforeShowsHasItsPicturesDecoded) {
    struct Case {
        const char* name;
        SceneId first, shown, next;
        double shownFor;
    };
    const Case cases[] = {
        {"hub after the splash and title", SceneId::Intro, SceneId::MainMenu, SceneId::MainMenu2,
         0},
        {"title after the review prompt", SceneId::Review, SceneId::Review, SceneId::MainMenu, 0},
        {"hub after the map", SceneId::Level, SceneId::Level, SceneId::MainMenu2, 0.1},
    };
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.setDecodeOnLoad(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.clear();
        startScene(navigation::createScene(c.first));
        for (double until = director->time() + 10; !inScene(c.shown) && director->time() < until;)
            frame();
        ASSERT_TRUE(inScene(c.shown));
        run(c.shownFor);
        cache.pollAsync(true);
        engine::RefPtr<engine::Scene> next(navigation::createScene(c.next));
        std::vector<std::string> late;
        undecoded(next.get(), late);
        EXPECT_EQ(late, std::vector<std::string>{});
        cache.pollAsync(true);
    }
}

// An entry of the hub that hands over to the review prompt shows the hub for one frame: the
// prompt's pictures come with the hub's and are kept through the change to the hub, and its
// spoken request is loaded; only then (they are guesses held by nobody).
TEST_F(PrefetchTest, TheReviewPromptsPicturesComeWithTheHubsOnlyWhenItsEntryHandsOverToIt) {
    struct Case {
        int entries;
        bool reviewed, handsOver;
    };
    const Case cases[] = {{4, false, false}, {5, false, true}, {9, false, true}, {5, true, false}};
    engine::TextureCache& cache = engine::TextureCache::shared();
    engine::Settings& settings = director->settings();
    cache.setDecodeOnLoad(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << (c.reviewed ? " reviewed" : ""));
        notePreloads();
        settings.setInt(keys::kNbLaunches, c.entries);
        settings.setBool(keys::kHasReviewed, c.reviewed);
        cache.clear();
        navigation::prefetch(SceneId::MainMenu2);
        cache.pollAsync(true);
        EXPECT_EQ(cache.contains("res/review.png"), c.handsOver);
        EXPECT_EQ(preloaded("res/please.mp3"), c.handsOver);
        if (!c.handsOver) continue;
        navigation::goTo(SceneId::MainMenu2);
        for (const char* picture : Review::pictures()) {
            auto kept = cache.contains(picture) ? cache.get(picture) : nullptr;
            EXPECT_TRUE(kept && kept->hasPixels()) << picture << " is not decoded";
        }
        cache.pollAsync(true);
    }
}

// The guesses for the scenes not chosen go when one is chosen, before the chosen scene's own
// pictures are decoded beside the present scene's; what the two scenes show stays.
TEST_F(PrefetchTest, TheGuessesForTheScenesNotChosenLeaveTheCacheWhenOneIsChosen) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.setDecodeOnLoad(true);
    cache.clear();
    auto picturesOf = [](SceneId id) {
        engine::RefPtr<engine::Scene> made(navigation::createScene(id));
        std::vector<std::string> names;
        shown(made.get(), names);
        return names;
    };
    std::vector<std::string> map = picturesOf(SceneId::Level);
    std::vector<std::string> moreGames = picturesOf(SceneId::MoreGames);
    startScene(navigation::createScene(SceneId::MainMenu2));
    std::vector<std::string> hub;
    shown(scene(), hub);
    navigation::prefetch(SceneId::MoreGames);
    cache.pollAsync(true);
    auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string> guesses;  // more games' own pictures, decoded and held by nobody
    for (const std::string& picture : moreGames)
        if (!among(hub, picture) && !among(map, picture)) guesses.push_back(picture);
    ASSERT_FALSE(guesses.empty());
    for (const std::string& picture : guesses)
        ASSERT_TRUE(cache.contains(picture)) << picture;

    navigation::goTo(SceneId::Level);  // not entered yet: that is the next frame
    for (const std::string& picture : guesses)
        EXPECT_FALSE(cache.contains(picture)) << picture;
    for (const auto* shownNow : {&hub, &map})
        for (const std::string& picture : *shownNow)
            EXPECT_TRUE(cache.contains(picture)) << picture;
    cache.pollAsync(true);
}

}  // namespace
