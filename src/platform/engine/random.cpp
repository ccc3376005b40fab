#include "platform/engine/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    const float upper = std::nextafter(max, std::numeric_limits<float>::infinity());
    const float v = std::uniform_real_distribution<float>(min, upper)(gen_);
    // min + u * (upper - min) may round up to `upper`.
    return std::min(v, max);
}

}  // namespace engine
