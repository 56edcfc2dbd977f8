#include "platform/headless/AutomationDriver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/TypeName.h"
#include "platform/headless/Json.h"
#include "platform/headless/NodeDump.h"

namespace headless {

using nlohmann::json;

namespace {

// Command syntax errors carry the message back to the caller.
struct CommandError {
    std::string message;
};

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

double number(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        throw CommandError{std::string("not a number for ") + what + ": " + text};
    return value;
}

int wholeNumber(const std::string& text, const char* what) {
    double value = number(text, what);
    if (value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0)
        throw CommandError{std::string("not a whole number for ") + what + ": " + text};
    return static_cast<int>(value);
}

void expectArguments(const std::vector<std::string>& words, size_t count, const char* usage) {
    if (words.size() != count + 1) throw CommandError{std::string("usage: ") + usage};
}

// Frames that fit in S seconds of the virtual clock (at least none, at most a day).
int framesFor(double seconds, float frameTime) {
    if (seconds < 0) throw CommandError{"a time cannot be negative"};
    if (seconds > 86400) throw CommandError{"at most a day at a time"};
    return static_cast<int>(std::lround(seconds / frameTime));
}

}  // namespace

AutomationDriver::AutomationDriver(engine::Director& director, float frameTime)
    : director_(director), frameTime_(frameTime) {}

void AutomationDriver::frame() {
    director_.step(frameTime_);
    if (frameHook_) frameHook_();
}

std::string AutomationDriver::answerTime() const {
    return json{{"ok", true}, {"t", tidy(director_.time())}}.dump();
}

std::optional<std::string> AutomationDriver::execute(const std::string& line) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    const std::string& command = words[0];
    try {
        if (command == "wait") {
            expectArguments(words, 1, "wait S");
            int count = framesFor(number(words[1], "S"), frameTime_);
            for (int i = 0; i < count; ++i)
                frame();
            return answerTime();
        }
        if (command == "frames") {
            expectArguments(words, 1, "frames N");
            int count = wholeNumber(words[1], "N");
            if (count < 0 || count > 5184000) throw CommandError{"N must be 0..5184000"};
            for (int i = 0; i < count; ++i)
                frame();
            return answerTime();
        }
        if (command == "down" || command == "move" || command == "up") {
            expectArguments(words, 2, "down|move|up X Y");
            engine::Vec2 p{static_cast<float>(number(words[1], "X")),
                           static_cast<float>(number(words[2], "Y"))};
            auto phase = command == "down"   ? engine::TouchPhase::Began
                         : command == "move" ? engine::TouchPhase::Moved
                                             : engine::TouchPhase::Ended;
            director_.queueTouch(phase, p);
            return answerTime();
        }
        if (command == "tap") {
            expectArguments(words, 2, "tap X Y");
            engine::Vec2 p{static_cast<float>(number(words[1], "X")),
                           static_cast<float>(number(words[2], "Y"))};
            director_.queueTouch(engine::TouchPhase::Began, p);
            frame();
            director_.queueTouch(engine::TouchPhase::Ended, p);
            frame();
            return answerTime();
        }
        if (command == "drag") {
            expectArguments(words, 5, "drag X1 Y1 X2 Y2 S");
            engine::Vec2 from{static_cast<float>(number(words[1], "X1")),
                              static_cast<float>(number(words[2], "Y1"))};
            engine::Vec2 to{static_cast<float>(number(words[3], "X2")),
                            static_cast<float>(number(words[4], "Y2"))};
            int count = std::max(1, framesFor(number(words[5], "S"), frameTime_));
            director_.queueTouch(engine::TouchPhase::Began, from);
            frame();
            for (int i = 1; i <= count; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(count);
                director_.queueTouch(engine::TouchPhase::Moved, from + (to - from) * f);
                frame();
            }
            director_.queueTouch(engine::TouchPhase::Ended, to);
            frame();
            return answerTime();
        }
        if (command == "set") {
            expectArguments(words, 3, "set bool|int|float KEY VALUE");
            const std::string& type = words[1];
            const std::string& key = words[2];
            const std::string& value = words[3];
            engine::Settings& settings = director_.settings();
            if (type == "bool") {
                if (value == "true" || value == "1")
                    settings.setBool(key, true);
                else if (value == "false" || value == "0")
                    settings.setBool(key, false);
                else
                    throw CommandError{"a bool is true or false: " + value};
            } else if (type == "int") {
                settings.setInt(key, wholeNumber(value, "VALUE"));
            } else if (type == "float") {
                settings.setFloat(key, static_cast<float>(number(value, "VALUE")));
            } else {
                throw CommandError{"the type is bool, int or float: " + type};
            }
            return answerTime();
        }
        if (command == "get") {
            expectArguments(words, 1, "get KEY");
            json answer = {{"ok", true}, {"key", words[1]}};
            auto value = director_.settings().get(words[1]);
            if (!value) {
                answer["type"] = nullptr;
                answer["value"] = nullptr;
            } else if (auto* b = std::get_if<bool>(&*value)) {
                answer["type"] = "bool";
                answer["value"] = *b;
            } else if (auto* i = std::get_if<int>(&*value)) {
                answer["type"] = "int";
                answer["value"] = *i;
            } else {
                answer["type"] = "float";
                answer["value"] = tidy(std::get<float>(*value));
            }
            return answer.dump();
        }
        if (command == "scene") {
            expectArguments(words, 0, "scene");
            engine::Scene* scene = director_.runningScene();
            json answer = {{"ok", true}};
            answer["scene"] = scene ? json(engine::className(typeid(*scene))) : json(nullptr);
            return answer.dump();
        }
        if (command == "dump") {
            expectArguments(words, 0, "dump");
            return dumpScene(director_).dump();
        }
        if (command == "background" || command == "foreground") {
            expectArguments(words, 0, "background|foreground");
            if (command == "background")
                director_.pause();
            else
                director_.resume();
            return answerTime();
        }
        if (command == "quit") {
            expectArguments(words, 0, "quit");
            quit_ = true;
            return std::nullopt;
        }
        throw CommandError{"unknown command: " + command};
    } catch (const CommandError& error) {
        return json{{"ok", false}, {"error", error.message}}.dump();
    }
}

void AutomationDriver::run(std::istream& in, std::ostream& out) {
    for (std::string line; !quit_ && std::getline(in, line);) {
        if (auto answer = execute(line)) out << *answer << '\n' << std::flush;
    }
}

}  // namespace headless
