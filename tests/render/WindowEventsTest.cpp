// Window events as the game sees them: mouse and fingers as the single touch in design
// points, touch-made mouse events ignored, minimising as going to the background.

#include <vector>

#include "RenderFixture.h"
#include "engine/input/TouchListener.h"
#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/WindowEvents.h"

namespace rendertest {
namespace {

// One touch callback as the listener got it. The tests compare the order of the phases and the
// place of each touch.
struct Seen {
    char phase;  // b, m, e, c
    engine::Vec2 location;
};

class WindowEventsTest : public RenderTest {
  protected:
    // Builds a white layer over the whole design space whose listener records every callback in
    // `seen`, so a touch anywhere in the window has a target.
    void SetUp() override {
        open(480, 320);  // one pixel per point: window (x, y) is design (x, 320 - y)
        // GTEST_SKIP inside open() returns from open() alone. Without this check the code below
        // would use a null director and scene when there is no GLES context.
        if (IsSkipped()) return;
        auto* layer = fill(kWhite, 0, 0, 480, 320);
        auto* listener = engine::TouchListener::create();
        listener->onTouchBegan = [this](engine::Touch* t) {
            seen.push_back({'b', t->location});
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t) { seen.push_back({'m', t->location}); };
        listener->onTouchEnded = [this](engine::Touch* t) { seen.push_back({'e', t->location}); };
        listener->onTouchCancelled = [this](engine::Touch* t) {
            seen.push_back({'c', t->location});
        };
        layer->addTouchListener(listener);
        scene->addChild(layer);
        director->step(1.0f / 60);
        events = std::make_unique<desktop::WindowEvents>(*director, *window, *renderer);
    }

    // Sends a left-button or motion event in window pixels, y downwards. SDL_Event is a union, so
    // the fields must be set in the member that matches the type. `which` names the device;
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        // True means the loop goes on, and it is expected of ignored events too.
        EXPECT_TRUE(events->handle(event));
    }
    // SDL gives finger positions as fractions of the window, y downwards, so 0.25 across 480
    // points is 120.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        EXPECT_TRUE(events->handle(event));
    }
    void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        EXPECT_TRUE(events->handle(event));
    }
    // Joins the recorded phases in order, so a press, a move and a release read "bme".
    std::string phases() const {
        std::string out;
        for (const Seen& s : seen)
            out += s.phase;
        return out;
    }

    std::unique_ptr<desktop::WindowEvents> events;
    std::vector<Seen> seen;
};

TEST_F(WindowEventsTest, TheMouseIsTheTouchInDesignPoints) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
    mouse(SDL_MOUSEMOTION, 120, 280);
    director->step(1.0f / 60);
    mouse(SDL_MOUSEBUTTONUP, 140, 260);
    director->step(1.0f / 60);
    ASSERT_EQ(phases(), "bme");
    // y turns over: pixel row 300 is 320 - 300 = 20, and the release at row 260 is 60.
    EXPECT_NEAR(seen[0].location.x, 100, 0.01);
    EXPECT_NEAR(seen[0].location.y, 20, 0.01);
    EXPECT_NEAR(seen[2].location.x, 140, 0.01);
    EXPECT_NEAR(seen[2].location.y, 60, 0.01);
}

TEST_F(WindowEventsTest, MouseEventsMadeFromTouchesAreIgnored) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
    director->step(1.0f / 60);
    EXPECT_EQ(phases(), "");
}

TEST_F(WindowEventsTest, OneFingerAtATime) {
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);  // a second finger: ignored
    finger(SDL_FINGERUP, 8, 0.75f, 0.5f);
    director->step(1.0f / 60);
    finger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    director->step(1.0f / 60);
    // Finger 8 adds nothing, and lifting it does not end finger 7's touch, which ends at 320 -
    // 0.25 × 320 = 240.
    ASSERT_EQ(phases(), "be");
    EXPECT_NEAR(seen[0].location.x, 120, 0.01);
    EXPECT_NEAR(seen[0].location.y, 160, 0.01);
    EXPECT_NEAR(seen[1].location.y, 240, 0.01);
}

TEST_F(WindowEventsTest, MinimisingGoesToTheBackgroundAndEndsTheTouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    director->step(1.0f / 60);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(director->isPaused());
    // Read after the pause, so the step that follows must leave the time exactly equal.
    double before = director->time();
    director->step(1.0f / 60);
    EXPECT_EQ(director->time(), before);  // the frame loop stands still
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(director->isPaused());
    director->step(1.0f / 60);
    // The held touch ends as cancelled, not as an ordinary release.
    EXPECT_EQ(phases(), "bc");
    mouse(SDL_MOUSEBUTTONUP, 100, 100);  // the ended touch does not end again
    director->step(1.0f / 60);
    EXPECT_EQ(phases(), "bc");
}

// Builds its event by hand because the helpers expect handle() to return true, and here false is
// the signal to stop.
TEST_F(WindowEventsTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(events->handle(quit));
}

}  // namespace
}  // namespace rendertest
