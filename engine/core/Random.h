#pragma once
// The engine-wide uniform 32-bit random source, seedable for reproducible runs.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    void seed(uint32_t value) { generator_.seed(value); }
    uint32_t next() { return static_cast<uint32_t>(generator_()); }
    // Uniform in [-1, 1], for particle variances.
    float signedUnit() { return static_cast<float>(next()) / 4294967295.0f * 2.0f - 1.0f; }
    // Uniform in [0, 1].
    float unit() { return static_cast<float>(next()) / 4294967295.0f; }

private:
    std::mt19937 generator_{5489u};
};

}  // namespace engine
