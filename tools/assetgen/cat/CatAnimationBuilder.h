#pragma once
// Writes animation timelines in the skeleton file's layout: keys sorted by time, the time
// left out when it is 0 (as exporters do), and named easing curves written as Bezier curves.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen::cat {

enum class Ease { kLinear, kSmooth, kIn, kOut, kStepped };

struct Turn {
    double time, angle;
    Ease ease = Ease::kSmooth;
};
struct Move {
    double time, x, y;
    Ease ease = Ease::kSmooth;
};
struct Show {
    double time;
    const char* attachment;  // nullptr hides the slot
};

class AnimationBuilder {
public:
    AnimationBuilder& rotate(const std::string& bone, std::initializer_list<Turn> keys) {
        auto& list = bones_[bone]["rotate"] = nlohmann::json::array();
        for (const auto& k : keys) list.push_back(key(k.time, k.ease, {{"angle", k.angle}}));
        return *this;
    }
    AnimationBuilder& translate(const std::string& bone, std::initializer_list<Move> keys) {
        return pairs(bone, "translate", keys);
    }
    AnimationBuilder& scale(const std::string& bone, std::initializer_list<Move> keys) {
        return pairs(bone, "scale", keys);
    }
    AnimationBuilder& show(const std::string& slot, std::initializer_list<Show> keys) {
        auto& list = slots_[slot]["attachment"] = nlohmann::json::array();
        for (const auto& k : keys) {
            nlohmann::json j = {{"name", k.attachment ? nlohmann::json(k.attachment) : nlohmann::json()}};
            if (k.time > 0) j["time"] = k.time;
            list.push_back(j);
        }
        return *this;
    }
    // Both eyes at once.
    AnimationBuilder& eyes(std::initializer_list<Show> keys) {
        show("eye_left", keys);
        return show("eye_right", keys);
    }

    nlohmann::json json() const {
        nlohmann::json a = nlohmann::json::object();
        if (!bones_.empty()) a["bones"] = bones_;
        if (!slots_.empty()) a["slots"] = slots_;
        return a;
    }

private:
    static nlohmann::json key(double time, Ease ease, nlohmann::json values) {
        if (time > 0) values["time"] = time;
        switch (ease) {
            case Ease::kLinear: break;
            case Ease::kStepped: values["curve"] = "stepped"; break;
            case Ease::kSmooth: curve(values, 0.42, 0, 0.58, 1); break;
            case Ease::kIn: curve(values, 0.55, 0.085, 0.68, 0.53); break;  // like falling
            case Ease::kOut: curve(values, 0.25, 0.46, 0.45, 0.94); break;  // like rising
        }
        return values;
    }
    static void curve(nlohmann::json& k, double c1, double c2, double c3, double c4) {
        k["curve"] = c1;
        k["c2"] = c2;
        k["c3"] = c3;
        k["c4"] = c4;
    }
    AnimationBuilder& pairs(const std::string& bone, const char* kind, std::initializer_list<Move> keys) {
        auto& list = bones_[bone][kind] = nlohmann::json::array();
        for (const auto& k : keys) list.push_back(key(k.time, k.ease, {{"x", k.x}, {"y", k.y}}));
        return *this;
    }

    nlohmann::json bones_ = nlohmann::json::object();
    nlohmann::json slots_ = nlohmann::json::object();
};

}  // namespace assetgen::cat
