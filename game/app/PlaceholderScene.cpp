#include "game/app/PlaceholderScene.h"

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "game/app/Utilities.h"

namespace {
constexpr const char* kFont = "fonts/GROBOLDpro.ttf";
constexpr float kNameSize = 30;
}  // namespace

PlaceholderScene* PlaceholderScene::createScene(SceneId id) {
    auto* scene = engine::createNode<PlaceholderScene>();
    scene->setUp(id);
    return scene;
}

void PlaceholderScene::setUp(SceneId id) {
    id_ = id;
    engine::Director& director = engine::Director::instance();
    engine::Vec2 origin = director.visibleOrigin();
    engine::Size visible = director.visibleSize();

    auto* name = engine::Label::create(navigation::sceneName(id), kFont, kNameSize);
    // The visible area need not start at 0: with origin x 10 and width 480 the centre is 10 + 240
    // = 250.
    name->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(name);

    if (id == SceneId::MainMenu2) return;
    auto* home = Utilities::createBackButton(kHomePicture, [](engine::MenuItem*) {
        Utilities::playEffect(kClickSound);
        navigation::goTo(SceneId::MainMenu2);
    });
    addChild(engine::Menu::create({home}), 1000);
}
