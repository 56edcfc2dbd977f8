#include "bench/scenes/BotSession.h"

#include "game/app/Navigation.h"
#include "platform/headless/bots/Bots.h"

namespace bench {

namespace {

// Flashcards have no solver: a child swipes through the strip, mostly forwards.
void swipeCards(bots::Bot& bot, double until) {
    int swipe = 0;
    while (bot.time() < until && bot.scene() == "Flashcards") {
        bool forwards = swipe++ % 4 != 3;
        bot.send(forwards ? "drag 330 160 150 160 0.25" : "drag 150 160 330 160 0.25");
        bot.wait(1.2);
    }
}

// Plays whatever runs (rewards included) until `until`; a menu of a mode or set is answered
// with `choice`.
void playFor(bots::Bot& bot, double until, const std::string& choice) {
    while (bot.time() < until) {
        std::string scene = bot.scene();
        if (scene == "MenuTrace" || scene == "MenuFlash") {
            if (!bot.tapButton(choice)) bot.wait(0.5);
        } else if (scene == "Flashcards") {
            swipeCards(bot, until);
        } else if (scene == "MainMenu2") {
            return;  // the activity ended itself
        } else {
            bot.playOnce();
        }
    }
}

// The sticker board has no way home: a child who stops there puts a sticker on first.
void finishStickerBoard(bots::Bot& bot) {
    for (int sticker = 0; sticker < 3 && bot.scene() == "Reward"; ++sticker)
        bot.playOnce();
}

}  // namespace

std::string playBotSession(SceneRig& rig, const SessionLength& length,
                           const std::function<void(const std::string&)>& progress) {
    std::string problems;
    auto note = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
    bots::DriverChannel channel(rig.driver());
    bots::Bot bot(channel);
    rig.enter(int(SceneId::Intro));

    progress("journey");
    if (!bot.openMap(1)) note("the map of world 1 did not open");
    int letter = bot.currentLetter().value_or(0);
    if (!bot.playJourney(letter)) note("the journey did not come back to the map");

    struct Activity {
        const char* scene;
        const char* choice;
    };
    for (Activity activity :
         {Activity{"Jumping", ""}, Activity{"MenuTrace", "res/bt_tracing_practice"},
          Activity{"Spelling", ""}, Activity{"Puzzles", ""},
          Activity{"MenuFlash", "res/bt_set1"}}) {
        progress(std::string("free play: ") + activity.scene);
        if (!bot.openActivity(activity.scene)) {
            note(std::string("the hub did not open ") + activity.scene);
            continue;
        }
        double until = bot.time() + length.freePlaySeconds;
        while (bot.time() < until) {
            playFor(bot, until, activity.choice);
            if (bot.time() < until && bot.scene() == "MainMenu2" &&
                !bot.openActivity(activity.scene))
                break;
        }
        finishStickerBoard(bot);
    }

    if (length.expertTracing) {
        progress("expert tracing, A to Z");
        if (!bot.openActivity("MenuTrace") || !bot.tapButton("res/bt_tracing_expert"))
            note("expert tracing did not open");
        else {
            // Each letter is a new tracing scene; the sticker board follows Z.
            std::string next = "Tracing";
            for (int count = 1; next == "Tracing"; ++count) {
                progress("expert tracing, letter " + std::to_string(count) + " (which_letter " +
                         std::to_string(bot.intSetting("which_letter")) + ")");
                next = bot.playScene(180);
            }
            if (next != "Reward")
                note("expert tracing did not reach the sticker board (" +
                     (next.empty() ? std::string("stuck") : next) + ")");
            else
                bot.playScene(120);  // the sticker, then back
        }
    }
    progress("done");
    return problems;
}

}  // namespace bench
