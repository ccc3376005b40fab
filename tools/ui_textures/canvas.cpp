/*
 * Rasterises shapes given as yes-or-no tests on a point. Each shape method only builds such a test
 * and hands it to fill, which samples it over the whole canvas and blends the colour in, so later
 * calls paint over earlier ones. Only pixels of the canvas are visited, so parts of a shape beyond
 * the edge are simply cut off. Pixels are stored as bytes with the colour not multiplied by alpha.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tools {

// Calls `inside` sixteen times for every pixel, however small the shape, so the cost follows the
// canvas size.
void Canvas::fill(const std::function<bool(float, float)>& inside, Rgba c) {
    constexpr int n = 4;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n,
                               static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n))
                        ++hits;
            // Besides saving work, this keeps a transparent pixel outside the shape from reaching
            // the division by out_a, which would be 0 / 0.
            if (hits == 0) continue;
            // Coverage acts as extra transparency: an opaque colour that hits 8 of 16 samples is
            // blended at alpha 0.5.
            const float a = c.a * static_cast<float>(hits) / (n * n);
            std::uint8_t* p = &px_[static_cast<std::size_t>(y * w_ + x) * 4];
            const float da = static_cast<float>(p[3]) / 255.0f;
            const float out_a = a + da * (1 - a);
            auto mix = [&](float src, std::uint8_t dst) {
                // Source-over blending, divided by the resulting alpha to get the plain colour
                // back. White at 0.5 on an empty pixel gives 0.5 / 0.5 = 1, so soft edges stay
                // white and only their alpha drops.
                const float v = (src * a + static_cast<float>(dst) / 255.0f * da * (1 - a)) / out_a;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            p[0] = mix(c.r, p[0]);
            p[1] = mix(c.g, p[1]);
            p[2] = mix(c.b, p[2]);
            p[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
        }
}

void Canvas::rect(float x0, float y0, float x1, float y1, Rgba c, float radius) {
    fill(
        [=](float x, float y) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            // Finds the nearest point of the rectangle shrunk by `radius`; being within `radius`
            // of it rounds the corners. The radius may be at most half the shorter side, as clamp
            // needs its bounds in order.
            const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        },
        c);
}

void Canvas::circle(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }

// `r` is the outer edge and the thickness goes inward: radius 40 with thickness 6 covers 34 to 40.
void Canvas::ring(float cx, float cy, float r, float t, Rgba c) {
    fill(
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d <= r && d >= r - t;
        },
        c);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    fill([=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; }, c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float t, Rgba c) {
    fill(
        [=](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0;
            // Projects the point onto the segment and clamps to its ends, which gives round caps
            // reaching t / 2 past each end. The two ends must differ, or the length divided by is
            // zero.
            const float u = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x - (x0 + u * dx), y - (y0 + u * dy)) <= t / 2;
        },
        c);
}

void Canvas::triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c) {
    fill(
        [=](float x, float y) {
            auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
            const float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
            // A point is inside when it lies on the same side of all three edges; accepting either
            // sign lets the corners come in any order.
            return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        },
        c);
}

void Canvas::save(const std::filesystem::path& file) const {
    if (!stbi_write_png(file.c_str(), w_, h_, 4, px_.data(), w_ * 4)) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace tools
