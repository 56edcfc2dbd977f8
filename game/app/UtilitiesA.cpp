/*
 * Keeps the music button in step with the stored mute flag. createMusicButton picks the pictures
 * from the flag, and muteAndroid flips it, then brings sound and pictures into line.
 */
#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/SettingsKeys.h"
#include "game/app/Utilities.h"

using engine::Director;

namespace {

// Normal and selected images both show the same picture.
void showMusicPicture(engine::MenuItemSprite* button, bool muted) {
    const char* picture = muted ? kMusicOffPicture : kMusicOnPicture;
    button->setNormalImage(engine::Sprite::create(picture));
    button->setSelectedImage(engine::Sprite::create(picture));
}

}  // namespace

void UtilitiesA::muteAndroid(engine::MenuItem* button) {
    Utilities::playEffect(kClickSound);
    Director& director = Director::instance();
    engine::Settings& settings = director.settings();
    // An absent key reads false, so the first tap ever mutes.
    bool muted = !settings.getBool(keys::kMuteMusic);
    settings.setBool(keys::kMuteMusic, muted);
    if (muted)
        director.audio().stopMusic();
    else
        Utilities::startBackgroundMusic();
    // A null button or one of another type skips the picture swap; the setting and the music have
    // changed all the same.
    if (auto* pictured = dynamic_cast<engine::MenuItemSprite*>(button))
        showMusicPicture(pictured, muted);
    settings.flush();
}

void UtilitiesA::prefetchMusicButton() {
    // Needed even when muted, because createMusicButton first builds the button with this picture
    // and only then swaps it.
    engine::TextureCache::shared().prefetch(kMusicOnPicture);
    if (Director::instance().settings().getBool(keys::kMuteMusic))
        engine::TextureCache::shared().prefetch(kMusicOffPicture);
}

engine::MenuItemImage* UtilitiesA::createMusicButton(engine::MenuItem::Callback callback) {
    auto* button =
        engine::MenuItemImage::create(kMusicOnPicture, kMusicOnPicture, std::move(callback));
    Director& director = Director::instance();
    if (director.settings().getBool(keys::kMuteMusic)) showMusicPicture(button, true);
    // Placed after the swap, so the corner is worked out from the size the button has by then.
    button->setPosition(Utilities::topRightCorner(button->contentSize()));
    return button;
}
