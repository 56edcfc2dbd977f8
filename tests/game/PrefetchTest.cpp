// Decoding ahead: the pictures a scene shows first are all decoded already when a scene that
// was told it comes next is made, so its set-up leaves nothing to decode in its first frame.

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/Intro.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

class PrefetchTest : public menustest::MenusTest {
  protected:
    void TearDown() override {
        engine::TextureCache::shared().setDecodeOnLoad(false);
        MenusTest::TearDown();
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

// A child who taps play as soon as the title shows: the hub's pictures were decoded during the
// splash and kept through the title's arrival.
TEST_F(PrefetchTest, TheHubTappedAsSoonAsTheTitleShowsHasItsPicturesDecoded) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.clear();
    cache.setDecodeOnLoad(true);
    start<Intro>(SceneId::Intro);
    while (!inScene(SceneId::MainMenu) && director->time() < 10)
        frame();
    ASSERT_TRUE(inScene(SceneId::MainMenu));
    cache.pollAsync(true);
    engine::RefPtr<engine::Scene> hub(navigation::createScene(SceneId::MainMenu2));
    std::vector<std::string> late;
    undecoded(hub.get(), late);
    EXPECT_EQ(late, std::vector<std::string>{});
    cache.pollAsync(true);
}

}  // namespace
