// Cost of the settings store: a frame with 100 writes and its end-of-frame commit, and one
// flush (a commit with a full sync). The database lives in a fresh directory under $TMPDIR
// (or /tmp), which should be a real disk for the sync figures to mean anything.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
  public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "letterpaws-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A store in a fresh directory; the benchmark is skipped when it cannot be written.
struct BenchStore {
    explicit BenchStore(benchmark::State& state) : settings(dir.path()) {
        if (!settings.persistent()) state.SkipWithError("the store cannot be written");
    }
    BenchDir dir;
    engine::Settings settings;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back("letter_" + std::to_string(i) + "_stars");
    return out;
}

void HundredWritesAndFrameCommit(benchmark::State& state) {
    BenchStore bench(state);
    engine::Settings& store = bench.settings;
    auto names = keys(100);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < names.size(); ++i)
            store.setInt(names[i], round + int(i));
        store.commitFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(HundredWritesAndFrameCommit)->Unit(benchmark::kMicrosecond);

// A flush that has one pending write to commit.
void FlushWithPendingWrite(benchmark::State& state) {
    BenchStore bench(state);
    engine::Settings& store = bench.settings;
    int round = 0;
    for (auto _ : state) {
        store.setInt("stars", ++round);
        store.flush();
    }
}
BENCHMARK(FlushWithPendingWrite)->Unit(benchmark::kMicrosecond);

// A flush after the frame's commit already happened: it syncs the earlier commits.
void FlushAfterFrameCommit(benchmark::State& state) {
    BenchStore bench(state);
    engine::Settings& store = bench.settings;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.setInt("stars", ++round);
        store.commitFrame();
        state.ResumeTiming();
        store.flush();
    }
}
BENCHMARK(FlushAfterFrameCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
