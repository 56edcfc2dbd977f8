#pragma once
// Every scene of the game's flow, and the one place that knows how to make each of them.
// Scenes hand over by asking for the next one here: navigation::goTo(SceneId::MainMenu2).

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/scene/Scene.h"

enum class SceneId {
    Intro,       // studio splash
    MainMenu,    // title menu
    MainMenu2,   // activity hub
    Level,       // world letter map
    Review,      // review prompt
    MoreGames,   // more-games page
    MenuTrace,   // tracing mode menu
    Tracing,     // tracing scene
    MenuFlash,   // flashcard set menu
    Flashcards,  // flashcards scene
    Spelling,    // spelling scene
    Puzzles,     // puzzles scene
    Jumping,     // jumping scene
    Reward,      // sticker board
    Diploma,     // diploma ceremony
};

namespace navigation {

// The scene's class name ("MainMenu2").
const char* sceneName(SceneId id);
// A new scene for id, set up for the current settings (never null).
engine::Scene* createScene(SceneId id);
// Replaces the running scene with a new one for id, without a transition.
void goTo(SceneId id);
// Starts decoding, in the background, the pictures the scene for id would show first with the
// present settings (for the scenes a child is likely to open next; nothing for the others).
void prefetch(SceneId id);
// Two frames: a scene's first frame has decoded and uploaded its own pictures by then.
inline constexpr float kPrefetchDelay = 0.03f;
// The same for each of `next`, in that order, once `scene` has drawn its first frame.
void prefetchSoon(engine::Scene* scene, std::vector<SceneId> next);
// Those of `pictures` the cache has already, for a scene to hold for the one it hands over
// to (the scene before may be all that holds them, and held they are no longer guesses).
std::vector<engine::RefPtr<engine::Texture>> picturesAtHand(
    const std::vector<const char*>& pictures);

}  // namespace navigation
