// letterpaws --headless --demo: the bots play one journey by themselves and print each scene as
// it comes, in a store of their own that is gone afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DemoRun {
    std::vector<std::string> lines;
    int status = -1;
};

// Runs the demo with `home` as its data home and temporary folder.
DemoRun runDemo(const std::filesystem::path& home) {
    std::string command = "XDG_DATA_HOME='" + home.string() + "' TMPDIR='" + home.string() + "' '" +
                          LETTERPAWS_EXE + "' --headless --demo 2>&1";
    DemoRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[512];
    std::string pending;
    while (std::fgets(buffer, sizeof buffer, out)) {
        pending += buffer;
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            run.lines.push_back(pending);
            pending.clear();
        }
    }
    int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The scene of a line such as "   17.3 s  Spelling", or "" for the demo's other lines.
std::string sceneOf(const std::string& line) {
    std::istringstream in(line);
    double time = 0;
    std::string unit, scene, more;
    if (!(in >> time >> unit >> scene) || unit != "s" || (in >> more)) return "";
    return scene;
}

TEST(Demo, PlaysAWholeJourneyPrintingEachSceneAndLeavesNoStoreBehind) {
    auto home =
        std::filesystem::temp_directory_path() / ("lp-e2e-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    DemoRun run = runDemo(home);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> scenes;
    for (const std::string& line : run.lines)
        if (std::string scene = sceneOf(line); !scene.empty()) scenes.push_back(scene);
    const std::vector<std::string> road = {"Intro",   "MainMenu", "MainMenu2", "Level",
                                           "Jumping", "Spelling", "Tracing",   "Puzzles",
                                           "Jumping", "Diploma",  "Level"};
    EXPECT_EQ(scenes, road);
    std::string output;
    for (const std::string& line : run.lines)
        output += line + "\n";
    EXPECT_NE(output.find("demo: the journey of A starts"), std::string::npos) << output;
    EXPECT_NE(output.find("demo: the journey is over"), std::string::npos) << output;

    // Neither the child's own store nor the demo's temporary one is left.
    EXPECT_TRUE(std::filesystem::is_empty(home)) << output;
    std::filesystem::remove_all(home);
}

}  // namespace
