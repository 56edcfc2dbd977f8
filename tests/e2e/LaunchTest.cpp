// The real process: it starts, answers the protocol, keeps its store between launches and
// ends cleanly on quit.

#include <gtest/gtest.h>

#include "GameProcess.h"

namespace {

// Only clears leftovers; the GameProcess constructor creates the directory. The process id keeps
// test programs running at the same time apart.
std::filesystem::path freshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("lp-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(Launch, AnswersEveryCommandAndQuitsWithZero) {
    auto dir = freshDataDir("launch");
    e2e::GameProcess game({dir});
    EXPECT_TRUE(game.send("frames 2").value("ok", false));
    EXPECT_FALSE(game.scene().empty());
    auto dump = game.dump();
    EXPECT_TRUE(dump.value("ok", false));
    EXPECT_FALSE(dump.at("nodes").empty());
    // 16:9 sees 480 × 270 from y = 25.
    EXPECT_DOUBLE_EQ(dump.at("visible").at("h").get<double>(), 270);
    EXPECT_DOUBLE_EQ(dump.at("visible").at("y").get<double>(), 25);
    // The fallback is the opposite of what is expected, so an answer without "ok" fails the check
    // too.
    EXPECT_FALSE(game.send("jump 1 2").value("ok", true));
    EXPECT_TRUE(game.send("set int e2e_probe 41").value("ok", false));
    EXPECT_EQ(game.quit(), 0);

    bool sawScene = false;
    for (const auto& event : game.events())
        sawScene |= event.value("event", "") == "scene";
    EXPECT_TRUE(sawScene);

    // The new process shares the directory and the events file name, so its constructor deletes
    // the first run's events; they have to be read before this point.
    e2e::GameProcess again({dir});
    EXPECT_EQ(again.send("get e2e_probe").value("value", 0), 41);
    EXPECT_EQ(again.quit(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
