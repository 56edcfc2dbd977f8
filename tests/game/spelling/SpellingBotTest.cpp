// A bot that plays the spelling scene as a child would, through the automation protocol: it
// reads the dump, waits until the tile can be taken and drags it onto the first grey slot.
// It spells every one of the 78 words, in capitals and in small letters.
#include <nlohmann/json.hpp>

#include <map>
#include <tuple>

#include "game/activities/spelling/WordList.h"
#include "platform/headless/AutomationDriver.h"
#include "tests/game/spelling/SpellingFixture.h"

namespace {

using nlohmann::json;

class SpellingBotTest : public gametest::SpellingTest {
  protected:
    json command(const std::string& line) {
        auto answer = driver->execute(line);
        return answer ? json::parse(*answer) : json();
    }

    static engine::Vec2 worldOf(const json& node) {
        return {node["world"]["x"].get<float>(), node["world"]["y"].get<float>()};
    }

    // One look at the screen and one move: true while there is a letter left to place.
    bool playOnce(std::vector<std::string>& placedLetters) {
        json dump = command("dump");
        const json* tile = nullptr;
        const json* front = nullptr;
        std::map<int64_t, std::string> labels;  // slot id -> its letter
        std::vector<const json*> filled;
        for (const json& node : dump["nodes"]) {
            if (node["type"] == "Label" && node.contains("text") && !node["parent"].is_null())
                labels[node["parent"].get<int64_t>()] = node["text"];
            if (!node.contains("texture") || !node["shown"].get<bool>()) continue;
            if (node["texture"] == "res/image_spelling_big.png") tile = &node;
            if (node["texture"] != "res/image_spelling_small.png") continue;
            if (node["color"] == json::array({170, 170, 170})) {
                if (!front || worldOf(node).x < worldOf(*front).x) front = &node;
            } else {
                filled.push_back(&node);
            }
        }
        if (!front) {
            std::sort(filled.begin(), filled.end(),
                      [](const json* a, const json* b) { return worldOf(*a).x < worldOf(*b).x; });
            for (const json* slot : filled)
                placedLetters.push_back(labels[(*slot)["id"].get<int64_t>()]);
            return false;
        }
        engine::Vec2 at = tile ? worldOf(*tile) : engine::Vec2{};
        bool onScreen = at.x > 0 && at.x < 480 && at.y > 0 && at.y < 320;
        if (!tile || !onScreen) {
            command("wait 0.1");
            return true;
        }
        if ((*tile)["scale"].get<float>() < 0.99f) {
            // A tile that is not even pulsing yet waits for the question.
            command((*tile)["actions"].get<int>() == 0 ? "wait 1" : "wait 0.1");
            return true;
        }
        engine::Vec2 to = worldOf(*front);
        command(engine::stringf("drag %g %g %g %g 0.1", at.x, at.y, to.x, to.y));
        // The slot takes its colour after 0.15 s; the tile is back and large enough after about
        // half a second.
        command("wait 0.55");
        return true;
    }

    std::unique_ptr<headless::AutomationDriver> driver;
};

// One test per word set and case, so that they can run side by side.
class SpellingBotSetTest : public SpellingBotTest,
                           public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SpellingBotSetTest, SpellsEveryWordOfTheSet) {
    auto [set, capitals] = GetParam();
    driver = std::make_unique<headless::AutomationDriver>(*director);
    for (int word = (set - 1) * words::kSetSize + 1; word <= set * words::kSetSize; ++word) {
        SCOPED_TRACE(words::writtenForm(word));
        command(std::string("set bool is_caps ") + (capitals ? "true" : "false"));
        command("set bool infinite_mode false");
        command(engine::stringf("set int which_letter %i", word));
        director->replaceScene(Spelling::createScene());
        command("frames 1");
        ASSERT_EQ(command("scene")["scene"], "Spelling");
        clearEvents();

        std::vector<std::string> placed;
        int moves = 0;
        while (playOnce(placed))
            ASSERT_LT(++moves, 200) << "the bot got stuck";
        EXPECT_EQ(placed, words::spelling(word, capitals));
        int wrong = 0;
        for (const auto& sound : sounds())
            wrong += sound.file.rfind("res/wrong_", 0) == 0;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(soundsNamed(engine::stringf("res/word_%i.mp3", word)).size(), 1u)
            << "the finished word is spoken";
    }
}

INSTANTIATE_TEST_SUITE_P(AllWords, SpellingBotSetTest,
                         testing::Combine(testing::Values(1, 2, 3), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& param) {
                             return "Set" + std::to_string(std::get<0>(param.param)) +
                                    (std::get<1>(param.param) ? "Capitals" : "Small");
                         });

}  // namespace
