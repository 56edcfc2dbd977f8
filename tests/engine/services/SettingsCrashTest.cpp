// Crash safety with real processes: a child writes numbered frames and is killed with SIGKILL
// at random moments; every time, the database must open cleanly and hold every frame the
// child had finished committing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "ServiceTestSupport.h"
#include "engine/settings/Settings.h"

extern char** environ;

using engine::Settings;
using namespace services_test;

namespace {

constexpr int kSlots = 16;
constexpr int kKills = 36;

class CrashChild {
  public:
    explicit CrashChild(const fs::path& dataDir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = LP_SETTINGS_CRASH_CHILD;
        std::string dir = dataDir.string();
        std::string slots = std::to_string(kSlots);
        char* argv[] = {program.data(), dir.data(), slots.data(), nullptr};
        int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
        if (error != 0) {
            ADD_FAILURE() << "cannot start " << program;
            pid_ = -1;
        }
    }
    ~CrashChild() {
        if (pid_ > 0) killAndWait();
        if (out_ >= 0) ::close(out_);
    }

    // Reads what the child printed until it has reported `frames` more frames or has ended.
    void readFrames(int frames) {
        for (int seen = 0; seen < frames && readSome();)
            seen = reportedSinceStart_;
    }

    // SIGKILL, then everything it printed before dying. False when it ended some other way.
    bool killAndWait() {
        ::kill(pid_, SIGKILL);
        while (readSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    int lastFrame() const { return lastFrame_; }

  private:
    bool readSome() {
        char buffer[4096];
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                pending_ += buffer[i];
                continue;
            }
            lastFrame_ = std::stoi(pending_);
            ++reportedSinceStart_;
            pending_.clear();
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    int lastFrame_ = -1;
    int reportedSinceStart_ = 0;
};

// The value frame `stored` left in slot k: the last frame m <= stored with m % kSlots == k.
std::optional<int> expectedSlot(int stored, int k) {
    int m = stored - ((stored - k) % kSlots + kSlots) % kSlots;
    return m >= 1 ? std::optional<int>(m) : std::nullopt;
}

}  // namespace

TEST(SettingsCrash, KilledWriterLosesNoCommittedFrame) {
    TempDir dir;
    std::mt19937 random(20240611);
    int committedBefore = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int printed = -1;
        {
            CrashChild child(dir.path());
            // Half the kills come after a random number of frames, half after a random time
            // (some of them before the child has even opened the store).
            if (kill % 2 == 0) {
                child.readFrames(1 + int(random() % 400));
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            }
            ASSERT_TRUE(child.killAndWait()) << "the child ended before it was killed";
            printed = child.lastFrame();
        }

        EventCapture events;
        Settings store(dir.path());
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(events.warnings().empty()) << events.warnings().front();
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);

        int stored = store.getInt("frame");
        int lastCommitted = std::max(printed, committedBefore);
        // The frame being committed when the kill came may or may not have made it.
        EXPECT_GE(stored, lastCommitted);
        EXPECT_LE(stored, lastCommitted + 1);
        // Frames are whole: every key shows the same frame.
        for (int k = 0; k < kSlots; ++k) {
            auto value = store.get("slot_" + std::to_string(k));
            auto expected = expectedSlot(stored, k);
            EXPECT_EQ(value.has_value(), expected.has_value()) << "slot " << k;
            if (value && expected) {
                EXPECT_EQ(*value, Settings::Value(*expected)) << "slot " << k;
            }
        }
        if (stored > 0) {
            EXPECT_EQ(store.getFloat("half"), float(stored) * 0.5f);
            EXPECT_EQ(store.getBool("even"), stored % 2 == 0);
        }
        committedBefore = stored;
    }
    EXPECT_GT(committedBefore, 0);
}
