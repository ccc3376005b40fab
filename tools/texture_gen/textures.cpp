#include "textures.h"

#include <algorithm>
#include <cmath>

namespace tools::texture {

namespace {

constexpr float pi = 3.14159265f;

/// Fills every pixel from a function of its texture coordinates (0..1, v down).
template <class F>
Image painted(int w, int h, F colour) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y,
                    colour((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h),
                           x, y));
    return img;
}

Image grass() {
    return painted(256, 256, [](float u, float v, int x, int y) {
        const float patches = fractal(u, v, 4, 4, 11);
        const float blades = hash(x, y, 12);
        Rgb c = mix({0.22f, 0.42f, 0.12f}, {0.38f, 0.55f, 0.18f}, patches);
        c = mix(c, {0.45f, 0.5f, 0.25f}, std::max(0.0f, fractal(u, v, 8, 2, 13) - 0.6f) * 1.5f);
        return scaled(c, 0.85f + 0.3f * blades);
    });
}

Image gravel(Rgb dark, Rgb light, std::uint32_t seed) {
    return painted(128, 128, [=](float u, float v, int x, int y) {
        const float stones = fractal(u, v, 32, 2, seed);
        const float grain = hash(x, y, seed + 1);
        return scaled(mix(dark, light, stones), 0.8f + 0.35f * grain);
    });
}

/// What the sleepers under the rails do to the ballast's colour, one sleeper a repeat along v:
/// white leaves the ballast as it is, the band darkens it to weathered wood. The band is wider
/// than a sleeper's top because, seen along the track from afar, a sleeper's side hides the
/// ballast behind it.
Image sleepers() {
    return painted(16, 32, [](float u, float v, int x, int y) {
        const float band = 0.7f;
        if (std::fabs(v - 0.5f) > band / 2) return Rgb{1, 1, 1};
        const float grain = 0.9f + 0.2f * hash(x / 4, y, 71) + 0.05f * std::sin(u * 40);
        return scaled(Rgb{0.44f, 0.35f, 0.28f}, grain);
    });
}

/// The light of a train's headlamps on the track, added to what it falls on: brightest at the
/// lamps (v = 0), fading ahead and towards the sides.
Image headlamp_beam() {
    return painted(32, 64, [](float u, float v, int, int) {
        const float side = std::fabs(u - 0.5f) * 2;
        const float across = 0.5f + 0.5f * std::cos(side * pi);
        const float ahead = std::pow(1 - v, 0.8f) * std::min(1.0f, v * 20);
        return scaled(Rgb{1, 0.93f, 0.75f}, 0.75f * across * ahead);
    });
}

Image snow() {
    return painted(256, 256, [](float u, float v, int x, int y) {
        const float drifts = fractal(u, v, 4, 4, 21);
        const float sparkle = hash(x, y, 22) > 0.985f ? 0.08f : 0.0f;
        Rgb c = mix({0.78f, 0.83f, 0.9f}, {0.97f, 0.98f, 1.0f}, drifts);
        return Rgb{c.r + sparkle, c.g + sparkle, c.b + sparkle};
    });
}

Image desert() {
    return painted(256, 256, [](float u, float v, int x, int y) {
        const float dunes = fractal(u, v, 4, 3, 31);
        // Wind ripples across the sand, bent a little by the dunes.
        const float ripple = 0.5f + 0.5f * std::sin((v * 24 + dunes * 3) * 2 * pi);
        Rgb c = mix({0.76f, 0.6f, 0.38f}, {0.9f, 0.76f, 0.52f}, dunes);
        c = scaled(c, 0.93f + 0.08f * ripple);
        return scaled(c, 0.95f + 0.08f * hash(x, y, 32));
    });
}

/// A sky from the zenith (top row) to the horizon (bottom row), with clouds that wrap round.
Image sky(Rgb zenith, Rgb horizon, Rgb cloud, float cover, std::uint32_t seed) {
    return painted(512, 128, [=](float u, float v, int, int) {
        Rgb c = mix(zenith, horizon, std::pow(v, 1.6f));
        // Clouds thin out toward the zenith and flatten toward the horizon.
        const float n = fractal(u, v * 0.5f, 8, 5, seed);
        const float amount = std::clamp((n - (1 - cover)) * 3.0f, 0.0f, 1.0f) * std::clamp(v * 2.5f, 0.0f, 1.0f);
        return mix(c, cloud, amount * 0.85f);
    });
}

Image concrete() {
    return painted(128, 128, [](float u, float v, int x, int y) {
        const float stains = fractal(u, v, 4, 3, 41);
        Rgb c = scaled(mix({0.58f, 0.58f, 0.56f}, {0.72f, 0.72f, 0.7f}, stains), 0.92f + 0.12f * hash(x, y, 42));
        // A joint between slabs at the repeat's edges.
        if (x < 2 || y < 2) c = scaled(c, 0.7f);
        return c;
    });
}

Image road() {
    return painted(128, 256, [](float u, float v, int x, int y) {
        Rgb c = scaled({0.2f, 0.2f, 0.21f}, 0.85f + 0.3f * hash(x, y, 51) * fractal(u, v, 8, 2, 52));
        const bool edge = (u > 0.06f && u < 0.09f) || (u > 0.91f && u < 0.94f);
        const bool centre = std::fabs(u - 0.5f) < 0.017f && v < 0.5f;
        if (edge || centre) c = {0.88f, 0.88f, 0.84f};
        return c;
    });
}

Image facade() {
    // One storey of wall with one window, in white so that the model's paint colours the wall.
    return painted(64, 64, [](float, float, int x, int y) {
        Rgb c = scaled({0.93f, 0.92f, 0.9f}, 0.94f + 0.08f * hash(x / 2, y / 2, 61));
        const bool window = x >= 16 && x < 48 && y >= 14 && y < 46;
        const bool frame = x >= 14 && x < 50 && y >= 12 && y < 48;
        if (frame) c = {0.85f, 0.85f, 0.85f};
        if (window) {
            c = mix({0.12f, 0.17f, 0.24f}, {0.35f, 0.45f, 0.55f}, static_cast<float>(46 - y) / 40.0f * 0.6f);
            if (x == 31 || x == 32 || y == 29 || y == 30) c = {0.8f, 0.8f, 0.8f};
        }
        if (y >= 60) c = scaled(c, 0.8f);  // the floor line
        return c;
    });
}

Image foliage() {
    return painted(64, 64, [](float u, float v, int x, int y) {
        const float n = fractal(u, v, 8, 2, 71);
        return scaled({1, 1, 1}, 0.7f + 0.3f * n + 0.15f * (hash(x, y, 72) - 0.5f));
    });
}

/// A speed plate: white, red ring, the limit in black.
Image speed_board(int kmh) {
    const int size = 128;
    Image img = painted(size, size, [](float u, float v, int, int) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        if (r > 0.48f) return Rgb{0.25f, 0.25f, 0.25f};
        if (r > 0.36f) return Rgb{0.85f, 0.08f, 0.06f};
        return Rgb{0.97f, 0.97f, 0.97f};
    });
    const std::string text = std::to_string(kmh);
    const int scale = text.size() > 2 ? 4 : 6;
    img.text(text, (size - Image::text_width(text, scale)) / 2, (size - 7 * scale) / 2, scale, {0.05f, 0.05f, 0.05f});
    return img;
}

Image stop_board() {
    const int size = 128;
    Image img(size, size, {0.85f, 0.08f, 0.06f});
    for (int i = 0; i < 6; ++i) {
        img.rect(i, 0, i, size - 1, {1, 1, 1});
        img.rect(size - 1 - i, 0, size - 1 - i, size - 1, {1, 1, 1});
        img.rect(0, i, size - 1, i, {1, 1, 1});
        img.rect(0, size - 1 - i, size - 1, size - 1 - i, {1, 1, 1});
    }
    img.text("STOP", (size - Image::text_width("STOP", 5)) / 2, (size - 35) / 2, 5, {1, 1, 1});
    return img;
}

}  // namespace

std::vector<Generated> all_textures() {
    std::vector<Generated> out = {
        {"ground", grass},
        {"track",
         [] {
             return gravel({0.32f, 0.3f, 0.28f}, {0.55f, 0.52f, 0.48f}, 81);
         }},
        {"sleepers", sleepers},
        {"headlamp_beam", headlamp_beam},
        {"snow", snow},
        {"desert", desert},
        {"sky_grass",
         [] {
             return sky({0.2f, 0.42f, 0.8f}, {0.58f, 0.74f, 0.92f}, {1, 1, 1}, 0.45f, 91);
         }},
        {"sky_snow",
         [] {
             return sky({0.5f, 0.56f, 0.64f}, {0.78f, 0.8f, 0.84f}, {0.88f, 0.9f, 0.93f}, 0.8f, 92);
         }},
        {"sky_desert",
         [] {
             return sky({0.35f, 0.55f, 0.85f}, {0.92f, 0.82f, 0.66f}, {0.98f, 0.95f, 0.9f}, 0.2f, 93);
         }},
        {"concrete", concrete},
        {"road", road},
        {"facade", facade},
        {"foliage", foliage},
        {"stop_board", stop_board},
    };
    for (int kmh = 10; kmh <= 120; kmh += 10) out.push_back({"board_" + std::to_string(kmh), [kmh] { return speed_board(kmh); }});
    return out;
}

}  // namespace tools::texture
