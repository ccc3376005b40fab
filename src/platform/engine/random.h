#pragma once
// The one seedable random generator of the game.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int range(int min, int max);
    /// Float in [min, max]: both bounds included.
    float range(float min, float max);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
