/*
 * Lists the scenes that the reliability tests visit and writes random but valid-looking settings
 * for a visit to one of them. A visit is prepared before the scene is opened: the game is reset,
 * the general keys are drawn, then the scene's own keys are written over them. The caller passes
 * the generator, so the same seed draws the same settings.
 */
#include "SceneTour.h"

#include "game/app/SettingsKeys.h"
#include "game/app/Utilities.h"

namespace reliability {

namespace {

// Both ends are included, and low must not exceed high.
int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The keys of a journey of one letter in one world, at the station that shows `progress`.
void startJourney(engine::Settings& settings, std::mt19937& random, int step, int progress) {
    // World and letter count from 1 here, while the stored letter within the world counts from 0.
    // World 2 with letter 3 stores 29 as the overall letter, which runs from 1 to 78, and 2 as the
    // letter in its world.
    int world = pick(random, 1, 3);
    int letter = pick(random, 1, 26);
    settings.setBool(keys::kInfiniteMode, false);
    settings.setInt(keys::kCurrentWorld, world);
    settings.setInt(keys::kWhichLetter, (world - 1) * 26 + letter);
    settings.setInt(keys::kCurrentLetterWorld, letter - 1);
    settings.setInt(keys::kCurrentStep, step);
    settings.setInt(keys::kCurrentProgress, progress);
}

}  // namespace

// The order matters to callers, which walk the list from front to back.
const std::vector<SceneId>& everyScene() {
    static const std::vector<SceneId> scenes = {
        SceneId::Intro,     SceneId::MainMenu,   SceneId::MainMenu2, SceneId::Level,
        SceneId::Review,    SceneId::MoreGames,  SceneId::MenuTrace, SceneId::Tracing,
        SceneId::MenuFlash, SceneId::Flashcards, SceneId::Spelling,  SceneId::Puzzles,
        SceneId::Jumping,   SceneId::Reward,     SceneId::Diploma,
    };
    return scenes;
}

void prepareVisit(engine::Settings& settings, SceneId id, std::mt19937& random) {
    Utilities::resetGame();
    settings.setBool(keys::kIsCaps, pick(random, 0, 1) == 1);
    settings.setInt(keys::kCurrentWorld, pick(random, 1, 3));
    // Drawn for each visit, even for scenes that make no use of it.
    bool journey = pick(random, 0, 1) == 1;
    switch (id) {
        case SceneId::Jumping:
            if (journey) {
                int step = pick(random, 0, 1);
                // The two Jumping stations pair up as step 0 with progress 0 and step 1 with
                // progress 8.
                startJourney(settings, random, step, step == 0 ? 0 : 8);
            }
            break;
        case SceneId::Spelling:
            if (journey) startJourney(settings, random, 1, 2);
            break;
        case SceneId::Tracing:
            settings.setBool(keys::kTraceBoard, pick(random, 0, 1) == 1);
            // Outside a journey the letter is drawn from 0 to 25, not from the journey's 1 to 78.
            if (journey)
                startJourney(settings, random, 1, 4);
            else
                settings.setInt(keys::kWhichLetter, pick(random, 0, 25));
            break;
        case SceneId::Puzzles:
            if (journey) startJourney(settings, random, 1, 6);
            break;
        case SceneId::Diploma:
            // The diploma is prepared as a journey whatever the draw above said.
            startJourney(settings, random, 2, 10);
            break;
        case SceneId::Reward:
            settings.setInt(keys::kReturnType, pick(random, 0, 5));
            break;
        case SceneId::Level:
            settings.setBool(keys::kIsFromDiploma, journey);
            break;
        default:
            break;
    }
}

}  // namespace reliability
