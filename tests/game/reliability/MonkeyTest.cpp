// A child tapping at random through every scene for a long while, under the sanitizers: no
// crash, and the scene graph returns to the same size between scenes however long it runs.
// LP_MONKEY_SECONDS sets the virtual time (ten minutes here; `make soak` plays two hours).
// The samples go to <build>/reliability/monkey-<seed>.csv, one line a visit, for the curve.
// Two things grow on purpose and are sampled apart: the pictures the texture cache has decoded
// (it keeps every picture once loaded) and the trace record (it keeps every painted dot until
// the tracing mode menu empties it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "Monkey.h"
#include "engine/assets/TextureCache.h"
#include "game/activities/tracing/Tracing.h"
#include "ProcessMemory.h"
#include "SceneTour.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr double kDefaultSeconds = 600;
// Each scene is opened for this long; the monkey may leave it sooner through its buttons.
constexpr double kSecondsPerVisit = 20;

double monkeySeconds() {
    const char* text = std::getenv("LP_MONKEY_SECONDS");
    double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : kDefaultSeconds;
}

struct Sample {
    int visit;
    const char* target;
    double time;
    int baselineNodes;  // with an empty scene running, after the visit
    int peakNodes;      // the most alive during the visit
    size_t resident;
    size_t heap;
    size_t pixels;       // decoded pictures held by the texture cache
    size_t tracePoints;  // dots in the trace record
};

size_t tracePoints() {
    size_t points = 0;
    for (const auto& letter : Tracing::boardPoints)
        points += letter.size();
    return points;
}

// Per scene class: the nodes alive at its first frame, lowest and highest over its openings.
struct EntryRange {
    int openings = 0;
    int lowest = 1 << 30;
    int highest = 0;
};

class MonkeyTest : public gametest::GameTest {
  protected:
    void step() {
        frame();
        engine::Scene* running = scene();
        int live = engine::Node::liveCount();
        peak_ = std::max(peak_, live);
        if (running != lastScene_) {
            lastScene_ = running;
            EntryRange& range = entries_[running ? engine::className(typeid(*running)) : "none"];
            ++range.openings;
            range.lowest = std::min(range.lowest, live);
            range.highest = std::max(range.highest, live);
        }
    }
    // An empty scene replaces whatever runs, so that only what leaked stays alive.
    int settle() {
        director->replaceScene(engine::Scene::create());
        frames(2);
        lastScene_ = scene();
        clearEvents();  // the fixture's own record of events would grow with the run
        return engine::Node::liveCount();
    }

    engine::Scene* lastScene_ = nullptr;
    int peak_ = 0;
    std::map<std::string, EntryRange> entries_;
};

TEST_F(MonkeyTest, EveryScenePlaysForLongWithoutGrowing) {
    const uint32_t seed = 1306;
    const double seconds = monkeySeconds();
    reliability::Monkey monkey(*director, seed, [this] { step(); });
    startScene();
    int baseline = settle();

    std::vector<Sample> samples;
    const auto& tour = reliability::everyScene();
    for (int visit = 0; director->time() < seconds; ++visit) {
        SceneId target = tour[size_t(visit) % tour.size()];
        reliability::prepareVisit(settings(), target, monkey.random());
        navigation::goTo(target);
        peak_ = 0;
        monkey.play(kSecondsPerVisit);
        int after = settle();
        samples.push_back({visit, navigation::sceneName(target), director->time(), after, peak_,
                           reliability::residentBytes(), reliability::heapBytes(),
                           engine::TextureCache::shared().pixelMemory(), tracePoints()});
        ASSERT_EQ(after, baseline) << "nodes left alive after a visit to "
                                   << navigation::sceneName(target) << " at " << director->time();
    }

    auto dir = std::filesystem::path(LP_BINARY_DIR) / "reliability";
    std::filesystem::create_directories(dir);
    std::ofstream csv(dir / ("monkey-" + std::to_string(seed) + ".csv"));
    csv << "visit,scene,virtual_s,baseline_nodes,peak_nodes,rss_kib,heap_kib,pixels_kib,"
           "trace_points\n";
    for (const Sample& s : samples)
        csv << s.visit << ',' << s.target << ',' << s.time << ',' << s.baselineNodes << ','
            << s.peakNodes << ',' << s.resident / 1024 << ',' << s.heap / 1024 << ','
            << s.pixels / 1024 << ',' << s.tracePoints << '\n';
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    std::printf(
        "monkey: %.0f virtual s, %zu visits; heap %zu -> %zu KiB (decoded pictures %zu -> %zu "
        "KiB, trace record %zu -> %zu dots), resident %zu -> %zu KiB\n",
        director->time(), samples.size(), first.heap / 1024, last.heap / 1024,
        first.pixels / 1024, last.pixels / 1024, first.tracePoints, last.tracePoints,
        first.resident / 1024, last.resident / 1024);
    for (const auto& [name, range] : entries_)
        std::printf("monkey: %-12s opened %4d times, nodes at entry %d..%d\n", name.c_str(),
                    range.openings, range.lowest, range.highest);
    EXPECT_GE(entries_.size(), tour.size() / 2);
}

}  // namespace
