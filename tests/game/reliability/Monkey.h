#pragma once
// A child who taps anywhere: seeded random taps, taps on buttons, drags from pictures, the
// back and music corners, the capitals switch, going to the background and back, and rests.
// It plays whatever scene is running and follows wherever its taps lead.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/director/Director.h"

namespace reliability {

class Monkey {
  public:
    // step runs one frame of the virtual clock (the fixture's, so that its checks run too).
    Monkey(engine::Director& director, uint32_t seed, std::function<void()> step);

    // Plays for `seconds` of virtual time, one gesture after another.
    void play(double seconds);
    // One gesture; returns its name (for failure messages).
    std::string gesture();

    std::mt19937& random() { return random_; }

  private:
    void frames(int count);
    void tapAt(engine::Vec2 at);
    void dragFrom(engine::Vec2 from, engine::Vec2 to, int moves);
    engine::Vec2 anywhere();
    // A button (or a picture) of the running scene, picked at random; null when it has none.
    engine::Node* pickInScene(bool picture);
    bool tapSomeButton();
    bool dragSomePicture();
    double uniform(double low, double high);

    engine::Director& director_;
    std::mt19937 random_;
    std::function<void()> step_;
};

}  // namespace reliability
