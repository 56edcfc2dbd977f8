// Every menu scene, with all its timers run out, is freed entirely when it is replaced, and
// runs without its files with no more than warnings.
#include "game/app/SettingsKeys.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

class MenuScenesLifecycleTest : public menustest::MenusTest {};

constexpr SceneId kMenuScenes[] = {SceneId::Intro, SceneId::MainMenu, SceneId::MainMenu2,
                                   SceneId::Level, SceneId::Review,   SceneId::MoreGames};

TEST_F(MenuScenesLifecycleTest, EachSceneIsFreedWhenReplaced) {
    settings().setBool(keys::kIsFromDiploma, true);  // the map's walk, with its timers
    settings().setInt(keys::kCurrentWorld, 1);
    startScene();
    frames(2);
    int baseline = engine::Node::liveCount();
    for (SceneId id : kMenuScenes) {
        SCOPED_TRACE(navigation::sceneName(id));
        director->replaceScene(navigation::createScene(id));
        run(7);
        startScene();
        frames(2);
        EXPECT_EQ(engine::Node::liveCount(), baseline);
    }
}

TEST_F(MenuScenesLifecycleTest, MissingPicturesAndSoundsOnlyWarn) {
    engine::Resources::shared().setRoot(tempRoot / "no-assets");
    for (SceneId id : kMenuScenes) {
        SCOPED_TRACE(navigation::sceneName(id));
        director->replaceScene(navigation::createScene(id));
        run(7);
    }
    EXPECT_GT(countOf("warning"), 0);
}

}  // namespace
