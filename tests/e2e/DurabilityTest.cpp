// A child's progress survives the game being killed at any moment. The bots play journeys in
// the real process, which is sent SIGKILL at a random virtual time, in the middle of a
// command. Then the database must hold exactly what the run had written up to some moment no
// earlier than the last answer received: every letter opened and every diploma counted by
// then, and no key that the run did not write at all. The game must start again on that
// store without a warning about it, and show the same values.
//
// Each instance kills its own game LP_DURABILITY_RUNS / 10 times (at least once) in one data
// directory, so progress builds up over the kills as it would for a child.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "GameProcess.h"
#include "StoreFile.h"
#include "platform/headless/bots/Bots.h"

namespace {

using nlohmann::json;

constexpr int kInstances = 10;
// Kills fall in the first this many virtual seconds of a launch: a journey from the splash to
// the map again takes about 95, and finding a world tile in the hub can take a minute more.
constexpr double kLatestKill = 160;

int killsPerInstance() {
    const char* text = std::getenv("LP_DURABILITY_RUNS");
    int runs = text ? std::atoi(text) : 0;
    return std::max(1, runs / kInstances);
}

struct Killed {};

// The bots' channel to the game; at the first command after `killAt` virtual seconds it sends
// the command and kills the game while it runs it.
class KillingChannel : public bots::Channel {
  public:
    KillingChannel(e2e::GameProcess& game, double killAt, std::mt19937& random)
        : game_(game), killAt_(killAt), random_(random) {}

    json send(const std::string& line) override {
        if (lastTime_ >= killAt_) killDuring(line);
        json answer = game_.send(line);
        if (answer.contains("t") && answer.at("t").is_number())
            lastTime_ = answer.at("t").get<double>();
        return answer;
    }
    void killDuring(const std::string& line) {
        if (std::getenv("LP_DURABILITY_DUMP"))
            std::ofstream(std::getenv("LP_DURABILITY_DUMP")) << game_.send("dump").dump(1);
        game_.post(line);
        ::usleep(useconds_t(random_() % 4000));
        game_.kill();
        throw Killed{};
    }
    // Every frame up to this virtual time had ended (and committed) when the game was killed.
    double lastAnswerTime() const { return lastTime_; }

  private:
    e2e::GameProcess& game_;
    double killAt_;
    std::mt19937& random_;
    double lastTime_ = 0;
};

bool isProgressKey(const std::string& key) {
    return key.rfind("unlocked_letter_", 0) == 0 || key.rfind("level_card_", 0) == 0;
}

bool isFlushedKey(const std::string& key) {
    return isProgressKey(key) || key == "mute_music";
}

int countProgress(const e2e::StoreContents& store, const char* prefix) {
    int count = 0;
    for (const auto& [key, value] : store)
        if (key.rfind(prefix, 0) == 0) count += int(value.number);
    return count;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DurabilityTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lp-durability-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure() && !std::getenv("LP_DURABILITY_KEEP")) std::filesystem::remove_all(dir);
    }

    // Plays journeys from the launch until the kill.
    static void playUntilKilled(KillingChannel& channel, std::mt19937& random, std::string& trail) {
        bots::Bot bot(channel);
        bot.watchScenes([&](const bots::SceneView& view) { trail += " " + view.scene(); });
        int world = 1 + int(random() % 3);
        if (random() % 3 == 0 && bot.goToHub()) {
            // The music switch is one of the three writes that are flushed.
            bot.tapMusic();
            bot.wait(0.5);
            bot.tapMusic();
        }
        for (int journey = 0; journey < 4; ++journey) {
            if (!bot.openMap(world)) break;
            bot.playJourney(bot.currentLetter().value_or(0));
        }
        channel.killDuring("wait 1");
    }

    std::filesystem::path dir;
};

TEST_P(DurabilityTest, KilledJourneysKeepEverythingCommittedAndStartAgain) {
    std::mt19937 random(uint32_t(9000 + GetParam()));
    int flushes = 0;
    for (int kill = 0; kill < killsPerInstance(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        e2e::StoreContents before = e2e::readStoreFile(dir);
        double killAt = std::uniform_real_distribution<double>(0.5, kLatestKill)(random);
        std::vector<json> events;
        double lastAnswer = 0;
        std::string trail;
        {
            e2e::GameProcess game({dir, uint32_t(random()), "1920x1080", {}, dir / "stderr.txt"});
            KillingChannel channel(game, killAt, random);
            try {
                playUntilKilled(channel, random, trail);
            } catch (const Killed&) {
            }
            lastAnswer = channel.lastAnswerTime();
            events = game.events();
            if (std::getenv("LP_DURABILITY_KEEP"))
                std::filesystem::copy_file(game.eventsFile(),
                                           dir / ("kill-" + std::to_string(kill) + ".jsonl"));
        }

        // The file is the run's writes up to one moment, no earlier than the last answer.
        e2e::StoreContents after = e2e::readStoreFile(dir);
        std::vector<e2e::SettingWrite> writes = e2e::settingWrites(events);
        e2e::StoreContents state = before;
        size_t applied = 0;
        for (; applied < writes.size() && writes[applied].t < lastAnswer; ++applied)
            state[writes[applied].key] = writes[applied].value;
        e2e::StoreContents committedByLastAnswer = state;
        bool matched = e2e::firstDifference(state, after).empty();
        for (; !matched && applied < writes.size(); ++applied) {
            state[writes[applied].key] = writes[applied].value;
            matched = e2e::firstDifference(state, after).empty();
        }
        EXPECT_TRUE(matched) << "killed at " << killAt << " s (last answer " << lastAnswer
                             << " s): the store is no state the run passed through; first "
                             << "difference from what was committed: "
                             << e2e::firstDifference(committedByLastAnswer, after);
        for (const auto& [key, value] : committedByLastAnswer) {
            if (!isProgressKey(key)) continue;
            auto found = after.find(key);
            EXPECT_TRUE(found != after.end() && found->second.number >= value.number)
                << key << " was lost";
        }

        // Each flush follows one of the three writes that must reach the disk at once.
        for (const auto& event : events) {
            if (event.value("event", "") != "flush") continue;
            double t = event.value("t", 0.0);
            bool cause = false;
            for (const auto& write : writes)
                cause |= write.t == t && isFlushedKey(write.key);
            EXPECT_TRUE(cause) << "a flush at " << t << " s follows none of its writes";
            ++flushes;
        }
        // And each of those writes is flushed in its own frame (unless the kill ended that frame).
        for (const auto& write : writes) {
            if (!isFlushedKey(write.key) || write.t >= lastAnswer) continue;
            bool flushed = false;
            for (const auto& event : events)
                flushed |= event.value("event", "") == "flush" && event.value("t", -1.0) == write.t;
            EXPECT_TRUE(flushed) << write.key << " written at " << write.t << " s was not flushed";
        }

        // The game starts again on that store, without a word about it, and shows the same.
        e2e::GameProcess again({dir, 5, "1920x1080", {}, dir / "stderr-again.txt"});
        ASSERT_TRUE(again.send("frames 3").value("ok", false));
        EXPECT_FALSE(again.scene().empty());
        for (const auto& [key, value] : after) {
            if (!isFlushedKey(key)) continue;
            json got = again.send("get " + key);
            EXPECT_EQ(got.value("type", ""), value.type) << key;
            EXPECT_EQ(got.at("value").is_boolean() ? double(got.at("value").get<bool>())
                                                   : got.at("value").get<double>(),
                      value.number)
                << key;
        }
        EXPECT_EQ(again.quit(), 0);
        std::string warnings = readFile(dir / "stderr-again.txt");
        EXPECT_EQ(warnings.find("settings"), std::string::npos) << warnings;

        std::printf(
            "durability %d.%d: killed at %.1f s (last answer %.1f s); %d letters opened, "
            "%d diploma steps kept;%s\n",
            GetParam(), kill, killAt, lastAnswer, countProgress(after, "unlocked_letter_"),
            countProgress(after, "level_card_"), trail.c_str());
    }
    std::printf("durability %d: %d flushes seen\n", GetParam(), flushes);
}

INSTANTIATE_TEST_SUITE_P(Kills, DurabilityTest, ::testing::Range(0, kInstances));

}  // namespace
