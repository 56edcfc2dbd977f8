/*
 * Drives the engine through text commands, as an outside test script would, and checks the JSON
 * that comes back. Every command goes to a driver bound to the fixture's director, so its effects
 * can be checked both in the reply and in the scene, the settings or the clock. Times are compared
 * as differences from a start reading, because the fixture has already run a frame. The last test
 * follows the same actions into an event file and reads it back line by line.
 */
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "platform/headless/AutomationDriver.h"
#include "platform/headless/EventFile.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TestPng.h"

using namespace engine;
using nlohmann::json;

class AutomationTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The driver holds on to the director that the base SetUp made, so it has to be created
        // after that call.
        driver = std::make_unique<headless::AutomationDriver>(*director);
        enginetest::writeSolidPng(resourceRoot / "res/button.png", 128, 128);
    }
    // For lines that must produce a reply: a missing one fails the test and yields a null JSON
    // value instead of parsing nothing. Lines that rightly stay silent, such as a comment or
    // "quit", are passed to execute directly.
    json answer(const std::string& line) {
        auto text = driver->execute(line);
        EXPECT_TRUE(text.has_value()) << line;
        return text ? json::parse(*text) : json();
    }
    // Gives the first node of that type, or null. The pointer reaches into the dump, so the dump
    // must outlive it.
    static const json* findNode(const json& dump, const std::string& type) {
        for (const auto& node : dump["nodes"])
            if (node["type"] == type) return &node;
        return nullptr;
    }
    std::unique_ptr<headless::AutomationDriver> driver;
};

TEST_F(AutomationTest, TimeCommandsRunTheVirtualClock) {
    // Running zero frames leaves the clock alone and so serves as a way to read it.
    double start = answer("frames 0")["t"];
    EXPECT_NEAR(double(answer("wait 0.5")["t"]) - start, 0.5, 1e-4);
    EXPECT_NEAR(double(answer("frames 30")["t"]) - start, 1.0, 1e-4);
    EXPECT_NEAR(double(answer("tap 1 1")["t"]) - start, 1.0 + 2.0 / 60, 1e-4);
    // A tap costs two frames. A drag of half a second costs 32, which is the 30 frames of its
    // duration and two more.
    EXPECT_NEAR(double(answer("drag 0 0 10 0 0.5")["t"]) - start, 1.0 + 2.0 / 60 + 32.0 / 60, 1e-4);
}

// The desktop demo shows each frame from this hook, and ends a command from it when the
// window closes.
TEST_F(AutomationTest, EveryFrameACommandRunsGoesThroughTheFrameHookWhichMayStopIt) {
    std::vector<double> seen;
    driver->onFrame([&] { seen.push_back(director->time()); });
    double start = answer("frames 0")["t"];
    answer("wait 0.5");
    answer("frames 3");
    answer("tap 1 1");
    answer("drag 0 0 10 0 0.5");
    answer("dump");
    // 67 frames in all: 30 for the wait, 3, 2 for the tap and 32 for the drag. The dump and
    // "frames 0" add none.
    ASSERT_EQ(seen.size(), 30u + 3 + 2 + 32);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i] - start, double(i + 1) / 60, 1e-4) << i;

    struct Closed {};
    int frames = 0;
    // This replaces the first hook, so `seen` stops growing and its last entry marks the time
    // before the interrupted wait.
    driver->onFrame([&] {
        if (++frames == 5) throw Closed{};
    });
    EXPECT_THROW(driver->execute("wait 1"), Closed);
    // The exception leaves the wait in its fifth frame, and the clock has already counted that
    // frame. The reply also shows that the driver still takes commands after being interrupted.
    EXPECT_NEAR(double(answer("frames 0")["t"]) - seen.back(), 5.0 / 60, 1e-4);
}

TEST_F(AutomationTest, SettingsRoundTripWithTheirTypes) {
    struct Case {
        std::string set, key, type;
        json value;
    };
    // The last key holds quotes, a semicolon and dashes, which would break a statement put
    // together from raw text, and two spaces stand before its value.
    for (const Case& c :
         {Case{"set bool a true", "a", "bool", true}, Case{"set int b -7", "b", "int", -7},
          Case{"set float c 0.1", "c", "float", 0.1},
          Case{"set int quote'\";--  5", "quote'\";--", "int", 5}}) {
        EXPECT_TRUE(answer(c.set)["ok"]) << c.set;
        json got = answer("get " + c.key);
        EXPECT_EQ(got["type"], c.type);
        EXPECT_EQ(got["value"], c.value);
    }
    // An absent key is no error: the reply is ok and its type is null.
    json absent = answer("get nothing_here");
    EXPECT_TRUE(absent["ok"]);
    EXPECT_TRUE(absent["type"].is_null());
}

TEST_F(AutomationTest, MalformedLinesAnswerAnErrorAndTheDriverGoesOn) {
    // Between them these cover an unknown command, missing and surplus arguments, numbers that are
    // negative, fractional or not numbers at all, and values that do not fit their type.
    for (const char* line :
         {"jump", "wait", "wait soon", "wait -1", "frames 1.5", "tap 1", "set colour k 1",
          "set int k 1.5", "set bool k maybe", "get", "drag 1 2 3", "dump now"}) {
        json reply = answer(line);
        EXPECT_FALSE(reply["ok"]) << line;
        EXPECT_TRUE(reply["error"].is_string()) << line;
    }
    EXPECT_FALSE(driver->execute("").has_value());
    EXPECT_FALSE(driver->execute("# a comment").has_value());
    // A valid command after all the bad ones shows that none of them left the driver stuck or
    // asked it to quit.
    EXPECT_TRUE(answer("scene")["ok"]);
    EXPECT_FALSE(driver->quitRequested());
    EXPECT_FALSE(driver->execute("quit").has_value());
    EXPECT_TRUE(driver->quitRequested());
}

TEST_F(AutomationTest, TouchCommandsReachTheScene) {
    int fired = 0;
    auto* item =
        MenuItemImage::create("res/button.png", "res/button.png", [&](MenuItem*) { ++fired; });
    item->setPosition({100, 100});
    scene->addChild(Menu::create({item}));
    answer("tap 100 100");
    EXPECT_EQ(fired, 1);
    // "down" and "up" only queue the touch, unlike "tap", which runs its own frames. The count
    // therefore changes only after the "frames" command that follows "up".
    answer("down 100 100");
    EXPECT_EQ(fired, 1);
    answer("frames 1");
    answer("up 100 100");
    answer("frames 1");
    EXPECT_EQ(fired, 2);
    answer("background");
    answer("tap 100 100");
    EXPECT_EQ(fired, 2);  // nothing runs in the background
    answer("foreground");
    answer("frames 1");
    EXPECT_EQ(fired, 3);  // the queued tap is handled once the loop runs again
}

TEST_F(AutomationTest, DumpCarriesEveryField) {
    auto* layer = Layer::create();
    layer->setPosition({10, 0});
    layer->setVisible(false);
    // The hidden layer is the item's grandparent, which is what lets the item be visible by its
    // own flag and still not shown.
    scene->addChild(layer, 3);
    auto* item = MenuItemImage::create("res/button.png", "res/button.png", nullptr);
    item->setPosition({50, 60});
    item->setEnabled(false);
    item->setTag(7);
    auto* menu = Menu::create({item});
    layer->addChild(menu);
    auto* label = Label::create("Hi", "fonts/none.ttf", 20);
    scene->addChild(label);
    auto* drawing = DrawNode::create();
    drawing->drawDot({1, 2}, 3, {1, 1, 1, 1});
    drawing->drawSolidRect({0, 0}, {4, 4}, {1, 1, 1, 1});
    scene->addChild(drawing);
    json dump = answer("dump");
    EXPECT_EQ(dump["scene"], "Scene");
    // The 1920 by 1080 screen shows 480 by 270 points, and the visible area starts 25 points up.
    EXPECT_EQ(dump["visible"], (json{{"x", 0}, {"y", 25}, {"w", 480}, {"h", 270}}));
    const json* itemNode = findNode(dump, "MenuItemImage");
    ASSERT_NE(itemNode, nullptr);
    for (const char* field :
         {"id", "parent", "type", "tag", "z", "visible", "shown", "x", "y", "world", "bbox",
          "scale", "rotation", "opacity", "color", "actions", "texture", "enabled"})
        EXPECT_TRUE(itemNode->contains(field)) << field;
    EXPECT_EQ((*itemNode)["tag"], 7);
    EXPECT_EQ((*itemNode)["enabled"], false);
    EXPECT_EQ((*itemNode)["texture"], "res/button.png");
    EXPECT_EQ((*itemNode)["visible"], true);
    EXPECT_EQ((*itemNode)["shown"], false);  // its layer is hidden
    // The layer's 10 and the item's 50 add up to x = 60; y stays 60 because the layer and the menu
    // add nothing to it.
    EXPECT_EQ((*itemNode)["world"], (json{{"x", 60}, {"y", 60}}));
    // 128 pixels come to 30 points, so the box around the item's centre at 60 starts at x = 45.
    double side = 128 * 480.0 / 2048;
    EXPECT_NEAR(double((*itemNode)["bbox"]["x"]), 60 - side / 2, 1e-3);
    EXPECT_NEAR(double((*itemNode)["bbox"]["w"]), side, 1e-3);
    EXPECT_EQ((*findNode(dump, "Label"))["text"], "Hi");
    // One shape for each of the two draw calls, and the field is left out for nodes that are not
    // drawings.
    EXPECT_EQ((*findNode(dump, "DrawNode"))["shapes"], 2);
    EXPECT_FALSE(itemNode->contains("shapes"));
}

TEST_F(AutomationTest, EventFileWritesOneTimedLinePerEvent) {
    auto path = resourceRoot / "events.jsonl";
    {
        headless::EventFile events(path, *director);
        answer("wait 0.5");
        director->audio().playEffect("res/pop.mp3");
        director->settings().setInt("k", 3);
        logGame("TAG : 3");
        director->replaceScene(Scene::create());
        answer("frames 1");
    }
    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    auto find = [&](const std::string& type) -> const json* {
        for (const auto& line : lines)
            if (line["event"] == type) return &line;
        return nullptr;
    };
    for (const char* type : {"sound", "setting", "log", "scene"}) {
        ASSERT_NE(find(type), nullptr) << type;
        EXPECT_TRUE((*find(type))["t"].is_number());
    }
    EXPECT_EQ((*find("sound"))["file"], "res/pop.mp3");
    EXPECT_EQ((*find("setting"))["type"], "int");
    EXPECT_EQ((*find("log"))["text"], "TAG : 3");
    EXPECT_EQ((*find("scene"))["name"], "Scene");
}
