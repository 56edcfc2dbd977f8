#include "platform/sdl/DesktopRunner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/headless/AutomationDriver.h"
#include "platform/headless/EventFile.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/SingleTouch.h"

namespace desktop {

namespace {

constexpr double kLongestFrame = 1.0 / 15;  // a stalled frame must not make things jump

// One run of the window: owns the loop's state between events.
class Runner {
  public:
    Runner(engine::Director& director, GlWindow& window, GlRenderer& renderer)
        : director_(director), window_(window), renderer_(renderer) {}

    void followWindowSize() {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        if (width <= 0 || height <= 0) return;
        renderer_.setWindowSize(width, height);
        // The running scene keeps its area (letterboxed); the next one is laid out for this.
        director_.setScreenSize({float(width), float(height)});
    }

    // Handles every waiting event; false when the window was closed.
    bool handleEvents(bool wait) {
        SDL_Event event;
        bool any = wait ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
        while (any) {
            if (!handle(event)) return false;
            any = SDL_PollEvent(&event) != 0;
        }
        return true;
    }

    int loop() {
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (true) {
            if (!handleEvents(director_.isPaused())) return 0;
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / double(frequency);
            last = now;
            if (director_.isPaused()) continue;
            director_.step(float(std::min(dt, kLongestFrame)));
            window_.swap();
            // Without vsync (or on a faster screen) keep to the game's frame interval.
            double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
            double interval = director_.animationInterval();
            if (spent < interval - 0.001) SDL_Delay(Uint32((interval - spent) * 1000));
        }
    }

  private:
    engine::Vec2 toDesign(float windowX, float windowY) const {
        int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
        window_.drawableSize(drawableWidth, drawableHeight);
        window_.windowSize(windowWidth, windowHeight);
        float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1;
        float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1;
        engine::Rect area = director_.runningScene()
                                ? director_.runningScene()->layoutArea()
                                : engine::Rect{director_.visibleOrigin(), director_.visibleSize()};
        Letterbox box = fitArea(area, drawableWidth, drawableHeight);
        return box.toDesign({windowX * sx, windowY * sy}, drawableHeight);
    }

    void send(const std::optional<SingleTouch::Event>& touch) {
        if (touch) director_.queueTouch(touch->phase, touch->location);
    }

    void goToBackground() {
        if (director_.isPaused()) return;
        send(touch_.cancel());
        director_.pause();
    }

    bool handle(const SDL_Event& event) {
        constexpr SingleTouch::Pointer kMouse{-1, 0};
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
                goToBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                director_.resume();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        followWindowSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        goToBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        director_.resume();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        send(touch_.cancel());
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
                    window_.toggleFullscreen();
                break;
            // Touch screens also send mouse events marked SDL_TOUCH_MOUSEID: those would tap twice.
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    send(touch_.down(kMouse,
                                     toDesign(float(event.button.x), float(event.button.y))));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    send(touch_.move(kMouse,
                                     toDesign(float(event.motion.x), float(event.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    send(touch_.up(kMouse, toDesign(float(event.button.x), float(event.button.y))));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 0, height = 0;
                window_.windowSize(width, height);
                engine::Vec2 location =
                    toDesign(event.tfinger.x * float(width), event.tfinger.y * float(height));
                SingleTouch::Pointer finger{event.tfinger.touchId, event.tfinger.fingerId};
                if (event.type == SDL_FINGERDOWN)
                    send(touch_.down(finger, location));
                else if (event.type == SDL_FINGERMOTION)
                    send(touch_.move(finger, location));
                else
                    send(touch_.up(finger, location));
                break;
            }
            default:
                break;
        }
        return true;
    }

    engine::Director& director_;
    GlWindow& window_;
    GlRenderer& renderer_;
    SingleTouch touch_;
};

// Script and screenshot runs: the virtual clock, as headless, with real drawing.
int runOnVirtualClock(const Options& options, engine::Director& director, GlRenderer& renderer) {
    headless::AutomationDriver driver(director);
    director.setDeterministicLoading(true);
    if (!options.scriptFile.empty()) {
        std::ifstream script(options.scriptFile);
        if (!script) {
            engine::warn("cannot read the script " + options.scriptFile.string());
            return 2;
        }
        std::string line;
        while (!driver.quitRequested() && std::getline(script, line))
            if (auto answer = driver.execute(line)) std::cout << *answer << std::endl;
    }
    if (options.screenshotTime) {
        while (director.time() + 1e-9 < *options.screenshotTime)
            driver.frame();
        director.drawScene();
        int width = 0, height = 0;
        renderer.windowSize(width, height);
        if (!savePng(options.screenshotFile, width, height, renderer.readWindowPixels())) return 1;
        return 0;
    }
    return driver.quitRequested() ? 0 : -1;
}

}  // namespace

int runDesktop(const Options& options, const std::function<void(engine::Director&)>& launch) {
    engine::Resources::shared().setRoot(options.assetDir);
    if (options.seed) engine::Random::shared().seed(*options.seed);
    // A screenshot needs no screen: with no display, draw offscreen through EGL.
    bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (options.screenshotTime && noDisplay && !std::getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Touches arrive as touches; the mouse is mapped by us.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    GlWindow::Settings settings;
    settings.width = int(options.window.width);
    settings.height = int(options.window.height);
    settings.fullscreen = options.fullscreen;
    GlWindow window(settings);
    if (!window.valid()) {
        engine::warn("the desktop runner cannot start: " + window.error());
        return 1;
    }
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->valid()) {
        engine::warn("the desktop runner cannot start: the renderer's shaders do not build");
        return 1;
    }
    GlRenderer& gl = *renderer;
    engine::TextureCache::shared().setDecodeOnLoad(true);

    engine::Director::Services services;
    services.audio = std::make_unique<MixerAudio>();
    services.settings = std::make_unique<engine::Settings>(
        options.dataDir.empty() ? engine::Settings::defaultDataDir() : options.dataDir);
    services.host = std::make_unique<DesktopHost>();
    services.renderer = std::move(renderer);
    int status = 0;
    {
        engine::Director director(std::move(services));
        director.setDeterministicLoading(false);
        Runner runner(director, window, gl);
        runner.followWindowSize();
        std::unique_ptr<headless::EventFile> events;
        if (!options.eventsFile.empty())
            events = std::make_unique<headless::EventFile>(options.eventsFile, director);

        launch(director);

        status = -1;
        if (options.screenshotTime || !options.scriptFile.empty())
            status = runOnVirtualClock(options, director, gl);
        if (status < 0) {
            director.setDeterministicLoading(false);
            status = runner.loop();
        }
        director.settings().commitFrame();
    }
    return status;
}

}  // namespace desktop
