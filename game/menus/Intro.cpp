#include "game/menus/Intro.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/Navigation.h"
#include "game/app/Utilities.h"

using namespace engine;

namespace {

constexpr const char* kJingle = "res/pellwicktag.mp3";
constexpr const char* kLogo = "res/pellwick_logo.png";
constexpr const char* kBlinkingLogo = "res/pellwick_logo_1.png";
constexpr const char* kEmblem = "res/pellwick_logo_unicorn.png";
constexpr const char* kNotice = "res/pellwick_notice.png";
constexpr const char* kSky = "res/pellwick_sky.png";

// The logo starts four times its size and shrinks while it jumps into place.
constexpr float kLogoStartScale = 4;
constexpr float kLogoJumpTime = 1.65f;
constexpr float kLogoJumpHeight = 165;
constexpr float kLogoRise = 35;  // above the centre
constexpr float kBlinkAt = 3.6f;
constexpr float kBlinkLength = 0.35f;
constexpr float kEmblemDrop = 50;  // below the centre
constexpr float kEmblemDelay = 0.8f;
constexpr float kEmblemSlideTime = 0.8f;
constexpr float kNoticeGap = 30;
constexpr float kNoticeDelay = 3.25f;
constexpr float kNoticeRiseTime = 0.5f;

}  // namespace

Intro* Intro::createScene() {
    auto* scene = createNode<Intro>();
    scene->setUp();
    return scene;
}

void Intro::setUp() {
    Director& director = Director::instance();
    Vec2 origin = director.visibleOrigin();
    Size visible = director.visibleSize();
    float centreX = origin.x + visible.width / 2;
    Vec2 logoPlace{centreX, origin.y + visible.height / 2 + kLogoRise};

    Utilities::playEffect(kJingle);

    // The sky under the four pictures, stretched over the visible area: the splash shows
    // colour from its first frame, while the logo is still below the screen.
    auto* sky = Sprite::create(kSky);
    Size skySize = sky->contentSize();
    if (skySize.width > 0 && skySize.height > 0) {
        sky->setScaleX(visible.width / skySize.width);
        sky->setScaleY(visible.height / skySize.height);
    }
    sky->setPosition(centreX, origin.y + visible.height / 2);
    addChild(sky);

    auto* logo = Sprite::create(kLogo);
    logo->setScale(kLogoStartScale);
    logo->setPosition(centreX, origin.y - kLogoStartScale * logo->contentSize().height / 2);
    logo->runAction(Spawn::create({ScaleTo::create(kLogoJumpTime, 1),
                                   JumpTo::create(kLogoJumpTime, logoPlace, kLogoJumpHeight, 1)}));
    addChild(logo);

    auto* blinkingLogo = Sprite::create(kBlinkingLogo);
    blinkingLogo->setVisible(false);
    blinkingLogo->setPosition(logoPlace);
    blinkingLogo->runAction(Sequence::create({DelayTime::create(kBlinkAt), Show::create(),
                                              DelayTime::create(kBlinkLength), Hide::create()}));
    addChild(blinkingLogo);

    auto* emblem = Sprite::create(kEmblem);
    float emblemY = origin.y + visible.height / 2 - kEmblemDrop;
    emblem->setPosition(origin.x + visible.width + emblem->contentSize().width / 2, emblemY);
    emblem->runAction(Sequence::create(
        {DelayTime::create(kEmblemDelay), MoveTo::create(kEmblemSlideTime, {centreX, emblemY})}));
    addChild(emblem);

    auto* notice = Sprite::create(kNotice);
    notice->setPosition(centreX, origin.y - notice->contentSize().height - kNoticeGap);
    Vec2 noticePlace{centreX, origin.y + visible.height / 4 - kNoticeGap};
    notice->runAction(Sequence::create(
        {DelayTime::create(kNoticeDelay), MoveTo::create(kNoticeRiseTime, noticePlace)}));
    addChild(notice);

    scheduleOnce([this](float dt) { changeScene(dt); }, kHandOverDelay, "changeScene");
}

void Intro::onEnter() {
    Scene::onEnter();
    // Once the splash has drawn: by then its own pictures are decoded, and the window's size
    // is known, so the title's pictures are decoded straight to the size they are stored at.
    // The hub's follow (as many as the budget for guesses allows, the rest once the title's
    // are held): the title keeps them.
    navigation::prefetchSoon(this, {SceneId::MainMenu, SceneId::MainMenu2});
    scheduleOnce([this](float dt) { holdTitle(dt); }, kTitleHeldAt, "holdTitle");
}

// With the title's part held, the hub's pictures the budget left out decode here instead of
// beside the title's first frame, where they slowed its drawing.
void Intro::holdTitle(float) {
    title_ = MainMenu::prepareAhead();
    navigation::prefetch(SceneId::MainMenu2);
}

void Intro::changeScene(float) {
    navigation::goTo(SceneId::MainMenu);
}
