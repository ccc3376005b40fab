#pragma once
// A small RGBA drawing surface for the interface pictures: filled shapes with soft (coverage
// sampled) edges, blended over what is there. Deterministic, so the written files only change
// when the drawing code does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace tools {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

class Canvas {
public:
    Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width * height) * 4, 0) {}
    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }

    /// Blends `c` wherever `inside(x, y)` holds, 4x4 samples a pixel.
    void fill(const std::function<bool(float, float)>& inside, Rgba c);
    void rect(float x0, float y0, float x1, float y1, Rgba c, float radius = 0);
    void circle(float cx, float cy, float r, Rgba c);
    void ring(float cx, float cy, float r, float thickness, Rgba c);
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c);

    /// Writes a PNG; throws std::runtime_error naming the file when it cannot.
    void save(const std::filesystem::path& file) const;

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

}  // namespace tools
