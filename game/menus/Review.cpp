/*
 * Asks for a rating with a spoken request and a card holding two buttons, over a landscape drawn
 * for this scene. setUp starts the request and keeps its handle in promptSound_, which both button
 * handlers use to silence it before they answer with their own sound. The rate button leads to the
 * parent gate and the close button to the title. prefetch readies the same pictures and the
 * request sound before the scene is made.
 */
#include "game/menus/Review.h"

#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Navigation.h"
#include "game/app/Utilities.h"

using namespace engine;

namespace {

constexpr const char* kRequestSound = "res/please.mp3";
constexpr const char* kYesSound = "res/yes.mp3";
constexpr const char* kNoSound = "res/no.mp3";
constexpr const char* kCard = "res/review.png";
constexpr const char* kRatePicture = "res/review_button.png";
constexpr const char* kClosePicture = "res/review_close.png";
constexpr const char* kCloud = "res/cloud.png";
constexpr const char* kParentGateText = "continue.";
constexpr Color kSkyColor{158, 242, 246};
constexpr float kSkySize = 4000;
constexpr int kButtonsZ = 1000;

// Two clouds, relative to the top centre of the visible area: x offset, drop, scale.
struct Cloud {
    // The drop is measured from the top of the visible area down to the cloud's lower edge, since
    // the sprite is anchored at its lower left corner.
    float x, drop, scale;
};
constexpr Cloud kClouds[] = {{-150, 50, 1.0f}, {100, 70, 0.45f}};

// The hills back to front, with world 1's tints.
struct Hill {
    const char* picture;
    Color tint;
};
constexpr Hill kHills[] = {{"res/bg4.png", {111, 236, 245}},
                           {"res/bg3.png", {132, 227, 65}},
                           {"res/bg2.png", {164, 246, 76}}};

}  // namespace

// The hills are taken from kHills, so a change to that table reaches the prefetching too. The
// cloud is listed once although it is drawn twice.
std::vector<const char*> Review::pictures() {
    std::vector<const char*> names{kCard, kRatePicture, kClosePicture, kCloud};
    for (const Hill& hill : kHills)
        names.push_back(hill.picture);
    return names;
}

void Review::prefetch() {
    for (const char* picture : pictures())
        TextureCache::shared().prefetch(picture);
    Director::instance().audio().preloadEffect(kRequestSound);
}

Review* Review::createScene() {
    auto* scene = createNode<Review>();
    scene->setUp();
    return scene;
}

void Review::onEnter() {
    Scene::onEnter();
    // Where the close button leads, at once: the prompt is closed by the first tap, often
    // within its first frames.
    navigation::prefetch(SceneId::MainMenu);
}

void Review::setUp() {
    // The request starts with the set-up, before the scene is entered; unless prefetch has loaded
    // it, it has to be loaded here.
    promptSound_ = Utilities::playEffect(kRequestSound);
    addBackdrop();

    Director& director = Director::instance();
    Vec2 origin = director.visibleOrigin();
    Size visible = director.visibleSize();
    // The centre of the card, lowered by kCardDrop. Both buttons are placed relative to it, so
    // moving the card moves them along.
    Vec2 card{origin.x + visible.width / 2, origin.y + visible.height / 2 - kCardDrop};
    auto* cardPicture = Sprite::create(kCard);
    cardPicture->setPosition(card);
    addChild(cardPicture);

    rateButton_ =
        MenuItemImage::create(kRatePicture, kRatePicture, [this](MenuItem* button) { go(button); });
    rateButton_->setPosition(card + kRateOffset);
    closeButton_ = MenuItemImage::create(kClosePicture, kClosePicture,
                                         [this](MenuItem* button) { back(button); });
    closeButton_->setPosition(card + kCloseOffset);
    addChild(Menu::create({rateButton_, closeButton_}), kButtonsZ);
}

void Review::addBackdrop() {
    Director& director = Director::instance();
    Vec2 origin = director.visibleOrigin();
    Size visible = director.visibleSize();
    auto* backdrop = Layer::create();
    backdrop->addChild(LayerColor::create(kSkyColor, 255, kSkySize, kSkySize));
    for (const Cloud& cloud : kClouds) {
        auto* picture = Sprite::create(kCloud);
        picture->setAnchorPoint({0, 0});
        // In a visible area of 480 by 320 with its origin at 0, the first cloud's corner is at 90,
        // 270 and the second's at 340, 250.
        picture->setPosition(origin.x + visible.width / 2 + cloud.x,
                             origin.y + visible.height - cloud.drop);
        picture->setScale(cloud.scale);
        backdrop->addChild(picture);
    }
    // Children with the same z are drawn in the order they are added, so the table's order decides
    // which hill covers which. The sky and clouds, added earlier, lie behind them all.
    for (const Hill& hill : kHills) {
        auto* picture = Sprite::create(hill.picture);
        picture->setAnchorPoint({0, 0});
        picture->setPosition(0, 0);
        picture->setColor(hill.tint);
        backdrop->addChild(picture);
    }
    // Added before the card, which therefore lies on top of it.
    addChild(backdrop, 0);
}

// Does not change the scene itself; what follows is up to the parent guard. The yes sound answers
// the tap, whatever comes of the gate.
void Review::go(MenuItem*) {
    Utilities::setParentGuard(kGateAction, kParentGateText);
    Director::instance().audio().stopEffect(promptSound_);
    Utilities::playEffect(kClickSound);
    Utilities::playEffect(kYesSound);
}

void Review::back(MenuItem*) {
    // Stopped first, so that the request and the answer are not heard over each other.
    Director::instance().audio().stopEffect(promptSound_);
    Utilities::playEffect(kClickSound);
    Utilities::playEffect(kNoSound);
    navigation::goTo(SceneId::MainMenu);
}
