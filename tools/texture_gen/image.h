#pragma once
// An RGB picture being painted, with tileable noise and a small block font for the generators.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools::texture {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

[[nodiscard]] Rgb mix(Rgb a, Rgb b, float t);
[[nodiscard]] Rgb scaled(Rgb c, float k);

class Image {
public:
    Image(int width, int height, Rgb fill = {});
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);  // wraps round the edges
    void blend(int x, int y, Rgb c, float amount);
    void rect(int x0, int y0, int x1, int y1, Rgb c);  // inclusive bounds
    /// `text` in the block font, `scale` pixels a font dot, starting at x, y (top left).
    void text(const std::string& text, int x, int y, int scale, Rgb c);
    /// Width in pixels of `text` at `scale`.
    [[nodiscard]] static int text_width(const std::string& text, int scale);
    /// Writes an 8-bit RGB PNG; throws std::runtime_error when it cannot.
    void save(const std::filesystem::path& file) const;

private:
    /// Where pixel x, y sits in pixels_, wrapped round the edges.
    [[nodiscard]] std::size_t index(int x, int y) const;

    int width_, height_;
    std::vector<Rgb> pixels_;
};

/// Value noise in 0..1 that repeats every `period` lattice cells, smooth between them.
[[nodiscard]] float noise(float x, float y, int period, std::uint32_t seed);
/// Several octaves of noise, tileable over the unit square sampled at `cells` cells.
[[nodiscard]] float fractal(float u, float v, int cells, int octaves, std::uint32_t seed);
/// A repeatable hash of a cell to 0..1.
[[nodiscard]] float hash(int x, int y, std::uint32_t seed);

}  // namespace tools::texture
