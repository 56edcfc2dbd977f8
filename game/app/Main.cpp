// letterpaws: the game in a window, or headless on the virtual clock with --headless.

#include <iostream>

#include "engine/settings/Settings.h"
#include "game/app/AppDelegate.h"
#include "game/app/CommandLine.h"
#include "platform/headless/HeadlessRunner.h"
#ifdef LP_HAVE_DESKTOP
#include "platform/sdl/DesktopRunner.h"
#endif

namespace {

void launch(engine::Director& director) {
    AppDelegate::launch(director);
}

int runHeadless(const CommandLine& options) {
    headless::Options run;
    run.assetDir = options.assetDir;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    run.screen = options.screen;
    run.eventsFile = options.eventsFile;
    run.scriptFile = options.scriptFile;
    return headless::runHeadless(run, launch);
}

int runDesktop(const CommandLine& options) {
#ifdef LP_HAVE_DESKTOP
    desktop::Options run;
    run.assetDir = options.assetDir;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    run.window = options.window;
    run.fullscreen = options.fullscreen;
    run.eventsFile = options.eventsFile;
    run.scriptFile = options.scriptFile;
    run.screenshotTime = options.screenshotTime;
    run.screenshotFile = options.screenshotFile;
    return desktop::runDesktop(run, launch);
#else
    (void)options;
    std::cerr << "letterpaws: this build has no desktop runner; "
                 "run it with --headless\n";
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult parsed =
        parseCommandLine(argc, argv, LP_ASSET_DIR, engine::Settings::defaultDataDir());
    if (!parsed.error.empty()) {
        std::cerr << "letterpaws: " << parsed.error << "\n" << commandLineUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << commandLineUsage();
        return 0;
    }
    return parsed.options.headless ? runHeadless(parsed.options) : runDesktop(parsed.options);
}
