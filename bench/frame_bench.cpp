// Frame step cost with N nodes, each running a sequence of actions and a repeating timer.
// The cost per node must stay flat from 2,000 to 20,000 nodes (linear growth).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

void frameStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto director = std::make_unique<engine::Director>();
    auto* scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto* node = engine::Node::create();
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.5f, {10, 0}), engine::ScaleTo::create(0.25f, 1.5f),
             engine::DelayTime::create(0.1f), engine::CallFunc::create([] {}),
             engine::MoveBy::create(0.5f, {-10, 0}), engine::ScaleTo::create(0.25f, 1.0f)})));
        node->schedule([](float) {}, 0.2f, "tick");
        scene->addChild(node);
    }
    director->runWithScene(scene);
    director->step(1.0f / 60);
    for (auto _ : state) director->step(1.0f / 60);
    state.counters["nodes"] = count;
    state.counters["time_per_node"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(frameStep)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
