/*
 * Works out colours on the CPU from plain values, keeping no state between calls. A name is hashed
 * into hue, saturation and value and turned into RGB; lighting, fog share and blending are
 * separate steps for the caller to chain.
 */
#include "platform/desktop/shading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace desktop {

using engine::Color;
using engine::Vector3;

namespace {
// Dense enough to soften the far end of a level, thin enough to see the next station.
constexpr float fog_density = 0.012f;
// A face turned from the sun keeps 0.5 of its colour, and one facing it squarely gets 0.5 + 0.5 =
// 1.
constexpr float ambient = 0.5f;
const Vector3 toward_sun = Vector3{0.35f, 1.0f, -0.55f}.normalized();

Color from_hsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = h / 60.0f;
    // Hue 90, s 0.5, v 0.8: hp = 1.5, c = 0.4, x = 0.2, m = 0.4, so case 1 gives (0.6, 0.8, 0.4).
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    const float m = v - c;
    switch (static_cast<int>(hp)) {
        case 0: return {c + m, x + m, m, 1};
        case 1: return {x + m, c + m, m, 1};
        case 2: return {m, c + m, x + m, 1};
        case 3: return {m, x + m, c + m, 1};
        case 4: return {x + m, m, c + m, 1};
        default: return {c + m, m, x + m, 1};
    }
}
}  // namespace

Color material_color(std::string_view name) {
    // FNV-1a: fixed by definition, unlike std::hash.
    std::uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended where char is signed.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    const float hue = static_cast<float>(h % 360);
    // Saturation spans 0.35 to 0.5975, and value below 0.55 to 0.7975.
    const float saturation = 0.35f + static_cast<float>((h >> 9) % 100) / 400.0f;
    const float value = 0.55f + static_cast<float>((h >> 17) % 100) / 400.0f;
    return from_hsv(hue, saturation, value);
}

Color shade(Color base, Vector3 normal) {
    const float light = ambient + (1 - ambient) * std::max(0.0f, engine::dot(normal, toward_sun));
    return {base.r * light, base.g * light, base.b * light, base.a};
}

float fog_amount(float distance) {
    // Squaring would fog negative distances too, hence the floor at 0. At 100 metres d = 1.2 and
    // the share is about 0.76.
    const float d = fog_density * std::max(distance, 0.0f);
    return 1 - std::exp(-d * d);
}

Color blend(Color c, Color fog, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    return {c.r + (fog.r - c.r) * t, c.g + (fog.g - c.g) * t, c.b + (fog.b - c.b) * t, c.a};
}

}  // namespace desktop
