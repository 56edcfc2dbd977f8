#include "platform/headless/HeadlessRunner.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/headless/AutomationDriver.h"
#include "platform/headless/EventFile.h"

namespace headless {

int runHeadless(const Options& options, const std::function<void(engine::Director&)>& launch) {
    engine::Resources::shared().setRoot(options.assetDir);
    if (options.seed) engine::Random::shared().seed(*options.seed);

    engine::Director::Services services;
    services.audio = std::make_unique<engine::RecordingAudio>();
    services.settings = std::make_unique<engine::Settings>(options.dataDir);
    engine::Director director(std::move(services));
    director.setScreenSize(options.screen);
    director.setDeterministicLoading(true);

    std::unique_ptr<EventFile> events;
    if (!options.eventsFile.empty()) events = std::make_unique<EventFile>(options.eventsFile, director);

    launch(director);

    AutomationDriver driver(director);
    if (options.autoplay) {
        int status = options.autoplay(driver);
        director.settings().commitFrame();
        return status;
    }
    if (options.scriptFile.empty()) {
        driver.run(std::cin, std::cout);
    } else {
        std::ifstream script(options.scriptFile);
        if (!script) {
            engine::warn("cannot read the script " + options.scriptFile.string());
            return 2;
        }
        driver.run(script, std::cout);
    }
    director.settings().commitFrame();
    return 0;
}

}  // namespace headless
