// A bot that plays the puzzle scene as a child would, through the automation protocol: it
// reads the dump, finds the piece waiting on screen and drags it to its place in the frame.
#include <nlohmann/json.hpp>

#include "platform/headless/AutomationDriver.h"
#include "tests/game/puzzles/PuzzlesFixture.h"

namespace {

using nlohmann::json;

class PuzzlesBotTest : public gametest::PuzzlesTest {
  protected:
    json command(const std::string& line) {
        auto answer = driver->execute(line);
        return answer ? json::parse(*answer) : json();
    }

    // One look and one move: false once no piece is left to place.
    bool playOnce() {
        json dump = command("dump");
        json frameBox;
        const json* waiting = nullptr;
        int parked = 0;
        for (const json& node : dump["nodes"]) {
            if (node.value("texture", "") == "res/o_puzzle_frame.png") frameBox = node["bbox"];
            // Placed pieces hide once they reach their place; parked ones wait off screen.
            if (node["type"] != "PuzzlePiece" || !node["shown"].get<bool>()) continue;
            if (node["world"]["x"].get<float>() > 1000)
                ++parked;
            else
                waiting = &node;
        }
        if (!waiting) return parked > 0;
        if ((*waiting)["actions"].get<int>() > 0 || frameBox.is_null()) {
            command("wait 0.05");
            return true;
        }
        int piece = (*waiting)["tag"];
        engine::Vec2 fraction = PuzzlePiece::kPieceCentres[piece - 1];
        float toX = frameBox["x"].get<float>() + fraction.x * frameBox["w"].get<float>();
        float toY = frameBox["y"].get<float>() + fraction.y * frameBox["h"].get<float>();
        float fromX = (*waiting)["world"]["x"], fromY = (*waiting)["world"]["y"];
        command(engine::stringf("drag %g %g %g %g 0.2", fromX, fromY, toX, toY));
        command("wait 0.2");
        return true;
    }

    std::unique_ptr<headless::AutomationDriver> driver;
};

TEST_F(PuzzlesBotTest, SixRightDropsCompleteThePuzzle) {
    driver = std::make_unique<headless::AutomationDriver>(*director);
    for (bool capitals : {true, false}) {
        SCOPED_TRACE(capitals ? "capitals" : "small letters");
        command(std::string("set bool is_caps ") + (capitals ? "true" : "false"));
        command("set bool infinite_mode true");
        command("set int current_progress 0");
        director->replaceScene(Puzzles::createScene());
        command("frames 1");
        ASSERT_EQ(command("scene")["scene"], "Puzzles");
        auto* puzzle = dynamic_cast<Puzzles*>(scene());
        ASSERT_NE(puzzle, nullptr);
        clearEvents();
        int moves = 0;
        while (playOnce())
            ASSERT_LT(++moves, 200) << "the bot got stuck";
        EXPECT_TRUE(puzzle->pieces().empty());
        EXPECT_EQ(soundsNamed("res/puzzle.mp3").size(), 6u) << "six right drops";
        EXPECT_EQ(soundsStartingWith("res/wrong_"), 0) << "and no wrong one";
        EXPECT_EQ(command("get current_progress")["value"], 2);
        command("wait 1");
        EXPECT_EQ(soundsNamed(engine::stringf("res/word_%i.mp3", puzzle->wordNumber())).size(), 1u);
    }
}

}  // namespace
