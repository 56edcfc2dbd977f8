#include "game/app/Navigation.h"

#include "engine/director/Director.h"
#include "game/activities/puzzles/Puzzles.h"
#include "game/activities/spelling/Spelling.h"
#include "game/app/PlaceholderScene.h"

namespace navigation {

const char* sceneName(SceneId id) {
    switch (id) {
        case SceneId::Intro:
            return "Intro";
        case SceneId::MainMenu:
            return "MainMenu";
        case SceneId::MainMenu2:
            return "MainMenu2";
        case SceneId::Level:
            return "Level";
        case SceneId::Review:
            return "Review";
        case SceneId::MoreGames:
            return "MoreGames";
        case SceneId::MenuTrace:
            return "MenuTrace";
        case SceneId::Tracing:
            return "Tracing";
        case SceneId::MenuFlash:
            return "MenuFlash";
        case SceneId::Flashcards:
            return "Flashcards";
        case SceneId::Spelling:
            return "Spelling";
        case SceneId::Puzzles:
            return "Puzzles";
        case SceneId::Jumping:
            return "Jumping";
        case SceneId::Reward:
            return "Reward";
        case SceneId::Diploma:
            return "Diploma";
    }
    return "?";
}

// Each scene that exists replaces its placeholder line with its own createScene().
engine::Scene* createScene(SceneId id) {
    switch (id) {
        case SceneId::Intro:
            return PlaceholderScene::createScene(id);
        case SceneId::MainMenu:
            return PlaceholderScene::createScene(id);
        case SceneId::MainMenu2:
            return PlaceholderScene::createScene(id);
        case SceneId::Level:
            return PlaceholderScene::createScene(id);
        case SceneId::Review:
            return PlaceholderScene::createScene(id);
        case SceneId::MoreGames:
            return PlaceholderScene::createScene(id);
        case SceneId::MenuTrace:
            return PlaceholderScene::createScene(id);
        case SceneId::Tracing:
            return PlaceholderScene::createScene(id);
        case SceneId::MenuFlash:
            return PlaceholderScene::createScene(id);
        case SceneId::Flashcards:
            return PlaceholderScene::createScene(id);
        case SceneId::Spelling:
            return Spelling::createScene();
        case SceneId::Puzzles:
            return Puzzles::createScene();
        case SceneId::Jumping:
            return PlaceholderScene::createScene(id);
        case SceneId::Reward:
            return PlaceholderScene::createScene(id);
        case SceneId::Diploma:
            return PlaceholderScene::createScene(id);
    }
    return PlaceholderScene::createScene(id);
}

void goTo(SceneId id) {
    engine::Director::instance().replaceScene(createScene(id));
}

}  // namespace navigation
