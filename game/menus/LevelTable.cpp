#include "game/menus/Level.h"

// Four rows snaking down the path: A to G, H to M, N to S, T to Z.
const std::array<engine::Vec2, Level::kLetters> Level::kCirclePlaces = {{
    {13, 96.2f},    {26, 96.2f},   {38.5f, 96.2f}, {51.9f, 96.2f}, {65.2f, 96.2f}, {77.8f, 96.2f},
    {91, 96.2f},    {13, 65.2f},   {28, 65.2f},    {41.8f, 65.2f}, {55.5f, 65.2f}, {70.4f, 65.2f},
    {84.7f, 65.2f}, {13, 34.9f},   {27, 34.9f},    {41.1f, 34.9f}, {56.1f, 34.9f}, {71.8f, 34.9f},
    {85.2f, 34.9f}, {6.7f, 4.1f},  {20, 4.1f},     {34.8f, 4.1f},  {49.2f, 4.1f},  {63.9f, 4.1f},
    {78.3f, 4.1f},  {92.4f, 4.1f},
}};

namespace {
constexpr engine::Color c0{149, 99, 237}, c1{74, 210, 220}, c2{160, 249, 63}, c3{244, 219, 1},
    c4{243, 163, 0}, c5{216, 58, 132}, c6{133, 31, 108};
}  // namespace

// The colours run up and down the rainbow along the path.
const std::array<engine::Color, Level::kLetters> Level::kCircleTints = {{
    c0, c1, c2, c3, c4, c5, c6, c5, c4, c3, c2, c1, c0,
    c6, c5, c4, c3, c2, c1, c0, c1, c2, c3, c4, c5, c6,
}};
