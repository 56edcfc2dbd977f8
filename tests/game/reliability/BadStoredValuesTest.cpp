// Values no scene ever writes, as a damaged or hand-edited store can hold them: every scene
// opens on them, plays a while under the monkey's fingers, indexes nothing out of range (the
// sanitizers watch), warns about nothing, logs nothing of its own, keeps its nodes where the
// screen can show them, and leaves the stored keys as they were unless it writes them itself.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Monkey.h"
#include "SceneTour.h"
#include "engine/scene/Scene.h"
#include "game/app/SettingsKeys.h"
#include "tests/game/GameFixture.h"

namespace {

// The value keeps the type it is written with in the tables below: 9 goes in as an int, 2.9f as a
// float, true as a bool.
struct BadValue {
    std::string key;
    engine::Settings::Value value;
};

// The name ends the name of each test run on this store, so it has to be unique in the list and
// made of letters, digits and underscores, as GoogleTest demands.
struct BadStore {
    const char* name;
    std::vector<BadValue> values;
};

// Built once on first use and constant afterwards, so an index into it means the same store when
// the cases are listed, named and run.
const std::vector<BadStore>& badStores() {
    // Several floats here, such as 2.5e9f, 1e20f and INFINITY, lie outside the range of int, where
    // a plain cast to int is undefined behaviour. 3e38f is close to the largest float, so merely
    // doubling it gives infinity.
    static const std::vector<BadStore> stores = {
        {"too_high",
         {{keys::kNbStickers, 1000000},
          {keys::kWhichLetter, 1000},
          {keys::kCurrentWorld, 9},
          {keys::kCurrentProgress, 99},
          {keys::kCurrentLetterWorld, 26},
          {keys::kCurrentStep, 7},
          {keys::kReturnType, 99},
          {keys::kNbRow, 50},
          {keys::kLastOne, 500},
          {keys::stickerWhich(0), 45},
          {keys::stickerWhich(1), INT_MAX},
          {keys::levelCard(1, 0), 9},
          {keys::levelCard(0, 0), 9},
          {keys::kNbLaunches, INT_MAX},
          {keys::kNbLaunchesTotal, INT_MAX}}},
        {"too_low",
         {{keys::kNbStickers, -5},
          {keys::kWhichLetter, -5},
          {keys::kCurrentWorld, -1},
          {keys::kCurrentProgress, -3},
          {keys::kCurrentLetterWorld, -1},
          {keys::kCurrentStep, -1},
          {keys::kReturnType, -7},
          {keys::kNbRow, -1},
          {keys::kLastOne, -9},
          {keys::stickerWhich(0), 0},
          {keys::stickerWhich(1), INT_MIN},
          {keys::levelCard(1, 0), -2},
          {keys::levelCard(0, 0), -2},
          {keys::kNbLaunches, INT_MIN},
          {keys::kNbLaunchesTotal, -1}}},
        {"extremes",
         {{keys::kNbStickers, INT_MAX},
          {keys::kWhichLetter, INT_MIN},
          {keys::kCurrentWorld, INT_MAX},
          {keys::kCurrentProgress, INT_MIN},
          {keys::kCurrentLetterWorld, INT_MAX},
          {keys::kCurrentStep, INT_MIN},
          {keys::kLastOne, INT_MIN},
          {keys::kBackgroundPosition, 1e30f},
          {keys::kCharacterPosition, -1e30f},
          {keys::kPositionMenuX, 3e38f},
          {keys::stickerX(0), -3e38f},
          {keys::stickerY(0), 1e30f}}},
        {"infinite",
         {{keys::kNbStickers, 3},
          {keys::stickerWhich(0), 45},
          {keys::stickerWhich(2), -1},
          {keys::kBackgroundPosition, INFINITY},
          {keys::kCharacterPosition, -INFINITY},
          {keys::kPositionMenuX, -INFINITY},
          {keys::stickerX(1), INFINITY},
          {keys::stickerY(2), -INFINITY}}},
        // Values stored under another type than the game's: a float where an int belongs.
        {"wrong_types",
         {{keys::kNbStickers, 2.5e9f},
          {keys::kWhichLetter, -3.7e9f},
          {keys::kCurrentWorld, 2.9f},
          {keys::kCurrentLetterWorld, 1e20f},
          {keys::kCurrentProgress, true},
          {keys::kBackgroundPosition, INT_MAX},
          {keys::kIsCaps, 7}}},
    };
    return stores;
}

// The store is an index into badStores(). It also enters the monkey's seed, so moving an entry in
// that list changes the random play of the cases it shifts.
struct Case {
    SceneId scene;
    size_t store;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(navigation::sceneName(info.param.scene)) + "_" +
           badStores()[info.param.store].name;
}

// The full cross product, grouped by scene: 15 scenes on 5 stores make 75 cases.
std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (SceneId scene : reliability::everyScene())
        for (size_t store = 0; store < badStores().size(); ++store)
            cases.push_back({scene, store});
    return cases;
}

// The type counts as well as the number: an int 7 rewritten as a float 7 is a change. Comparing
// the indexes first also guarantees that the std::get on the other value cannot throw.
bool sameValue(const engine::Settings::Value& a, const engine::Settings::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* real = std::get_if<float>(&a)) {
        float other = std::get<float>(b);
        // NaN is unequal even to itself, so without the second test an untouched NaN would be
        // reported as changed.
        return *real == other || (std::isnan(*real) && std::isnan(other));
    }
    return a == b;
}

// A node far off the screen or at no place at all: nothing a child can see or reach.
bool misplaced(const engine::Node* node, std::string& where) {
    // Only the node's own origin is tested, not its size. The bound is wide: a node parked at x =
    // 5000 passes, one at 1e30, at infinity or at NaN does not. The description is written only
    // when the answer is true.
    engine::Vec2 at = node->convertToWorldSpace({0, 0});
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::fabs(at.x) < 1e6f &&
        std::fabs(at.y) < 1e6f)
        return false;
    where = engine::stringf("%s at (%g, %g)", typeid(*node).name(), at.x, at.y);
    return true;
}

// Goes depth first and stops at the first misplaced node, which is the one described. Visibility
// is not consulted, so hidden nodes must be well placed too.
bool anyMisplaced(const engine::Node* node, std::string& where) {
    if (misplaced(node, where)) return true;
    for (const engine::Node* child : node->children())
        if (anyMisplaced(child, where)) return true;
    return false;
}

class BadStoredValuesTest : public gametest::GameTest,
                            public ::testing::WithParamInterface<Case> {};

// The store is damaged only after the first scene has started, so the scene under test is opened
// on the bad values by goTo. Node places are checked once, just after opening; events and stored
// values are checked after the play.
TEST_P(BadStoredValuesTest, SceneOpensPlaysAndLeavesTheStoreAlone) {
    const Case& c = GetParam();
    const BadStore& bad = badStores()[c.store];
    startScene();
    for (const BadValue& value : bad.values)
        settings().set(value.key, value.value);
    frame();
    // Events recorded during the set-up are dropped here, so that the test's own writes are not
    // counted as keys the scene wrote.
    clearEvents();

    navigation::goTo(c.scene);
    frames(2);
    // Has to end the test on null, because the walk below dereferences the scene.
    ASSERT_NE(scene(), nullptr);
    std::string where;
    EXPECT_FALSE(anyMisplaced(scene(), where)) << where;

    // The seed is fixed per case, so a failure can be replayed: store 2 with a scene numbered 7
    // gives 207. Seeds stay distinct as long as scene numbers are below 100.
    reliability::Monkey monkey(*director, uint32_t(c.store * 100 + int(c.scene)),
                               [this] { frame(); });
    monkey.play(15);

    std::vector<std::string> written;
    for (const engine::Event& event : events) {
        if (event.type == "warning") ADD_FAILURE() << std::get<std::string>(*event.find("text"));
        if (event.type == "log") {
            auto* text = event.find("text");
            // A log event without text becomes an empty line, which matches neither allowed form
            // and fails.
            std::string line = text ? std::get<std::string>(*text) : "";
            EXPECT_TRUE(line.rfind("TAG : ", 0) == 0 || line == "SHOW REVIEW TAPPED") << line;
        }
        if (event.type == "setting") written.push_back(std::get<std::string>(*event.find("key")));
    }
    for (const BadValue& value : bad.values) {
        // A key written at any time during the play is exempt, even if another scene the monkey
        // reached wrote it.
        if (std::find(written.begin(), written.end(), value.key) != written.end()) continue;
        auto stored = settings().get(value.key);
        ASSERT_TRUE(stored.has_value()) << value.key;
        EXPECT_TRUE(sameValue(*stored, value.value)) << value.key << " was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BadStoredValuesTest, ::testing::ValuesIn(everyCase()),
                         caseName);

}  // namespace
