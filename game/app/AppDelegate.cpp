#include "game/app/AppDelegate.h"

#include <algorithm>

#include "game/app/Navigation.h"
#include "game/app/SettingsKeys.h"
#include "game/app/Utilities.h"
#include "game/menus/StoreLinks.h"

bool AppDelegate::launch(engine::Director& director) {
    // The runner has made the engine's view already; there is none to create here.
    Utilities::cancelNotifications();
    applyLaunchSettings(director.settings());
    configureDisplay(director);
    Utilities::setupLinks();
    StoreLinks::load();
    director.runWithScene(navigation::createScene(SceneId::Intro));
    return true;
}

void AppDelegate::applyLaunchSettings(engine::Settings& settings) {
    settings.setInt(keys::kNbStickers, 0);
    settings.setInt(keys::kReturnType, 0);
    settings.setBool(keys::kPlayedIntro, false);
    settings.setFloat(keys::kPositionMenuX, 0.0f);
    // The game starts in capitals on its very first launch; later the hub's switch decides.
    if (!settings.getBool(keys::kSetup1)) {
        settings.setBool(keys::kSetup1, true);
        settings.setBool(keys::kIsCaps, true);
    }
}

void AppDelegate::configureDisplay(engine::Director& director) {
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolution(kDesignResolution);
    director.setContentScaleFactor(contentScale());
}

float AppDelegate::contentScale() {
    return std::min(kLargeResourceSize.height / kDesignResolution.height,
                    kLargeResourceSize.width / kDesignResolution.width);
}
