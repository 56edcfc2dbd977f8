// The automation protocol: every line of the input is parsed; the commands that stay cheap
// run against a small scene, and every answer must be one line of JSON with "ok".
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "platform/headless/AutomationDriver.h"

namespace {

// Long waits are valid commands but would only make the run slow.
constexpr int kFramesPerInput = 240;

engine::Scene* smallScene() {
    auto* scene = engine::Scene::create();
    auto* item = engine::MenuItemImage::create("res/none.png", "res/none.png", nullptr);
    item->setPosition({100, 100});
    scene->addChild(engine::Menu::create({item}));
    scene->addChild(engine::Label::create("fuzz", "fonts/none.ttf", 20));
    return scene;
}

int framesOf(const headless::Command& command) {
    using Kind = headless::Command::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            return command.frames;
        case Kind::Drag:
            return command.frames + 2;
        case Kind::Tap:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Director director;
    director.runWithScene(smallScene());
    headless::AutomationDriver driver(director);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int framesLeft = kFramesPerInput;
    while (!input.empty() && !driver.quitRequested()) {
        size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

        headless::ParsedLine parsed = headless::parseCommand(line, 1.0f / 60.0f);
        if (auto* command = std::get_if<headless::Command>(&parsed)) {
            framesLeft -= framesOf(*command);
            if (framesLeft < 0) continue;
        }
        auto answer = driver.execute(line);
        if (!answer) continue;
        auto json = nlohmann::json::parse(*answer, nullptr, false);
        if (json.is_discarded() || !json.contains("ok") || answer->find('\n') != std::string::npos)
            __builtin_trap();
        bool failed = std::holds_alternative<headless::CommandError>(parsed);
        if (json["ok"].get<bool>() == failed) __builtin_trap();
    }
    return 0;
}
