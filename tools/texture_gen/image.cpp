/*
 * Holds the picture as float colours in row order and supplies the noise that the painters build
 * on. Every pixel access goes through index, so shapes and text that cross an edge continue on the
 * opposite side. Colours may leave 0..1 while painting, since only save clamps them to bytes. The
 * noise is layered: hash gives a lattice point its value, noise interpolates between points, and
 * fractal sums octaves of noise.
 */
#include "image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <stb_image_write.h>

namespace tools::texture {

// `t` is not limited here, so values outside 0..1 extrapolate; blend clamps its amount first.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::size_t Image::index(int x, int y) const {
    // The remainder of a negative number is negative in C++, hence the second step: with a width
    // of 8, x = -1 gives -1, then 7. Both dimensions must be nonzero.
    const auto column = static_cast<std::size_t>(((x % width_) + width_) % width_);
    const auto row = static_cast<std::size_t>(((y % height_) + height_) % height_);
    return row * static_cast<std::size_t>(width_) + column;
}

Rgb Image::at(int x, int y) const { return pixels_[index(x, y)]; }

void Image::set(int x, int y, Rgb c) { pixels_[index(x, y)] = c; }

void Image::blend(int x, int y, Rgb c, float amount) { set(x, y, mix(at(x, y), c, std::clamp(amount, 0.0f, 1.0f))); }

void Image::rect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, c);
}

namespace {

// Five by seven dots a glyph, top row first, the high bit of five on the left.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph font[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
};

// Returns null for a character the font lacks; text then draws nothing but still moves on by one
// cell.
const Glyph* glyph(char c) {
    for (const auto& g : font)
        if (g.c == c) return &g;
    return nullptr;
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Each step can be undone
// (the multipliers are odd), so different inputs never collide here.
std::uint32_t mixed(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// Eases 0..1 with zero slope at both ends, so the noise shows no creases along its lattice lines.
float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// A character takes five dots and a one-dot gap, and the last gap is dropped: three characters at
// scale 4 are 3 * 24 - 4 = 68 pixels wide.
int Image::text_width(const std::string& text, int scale) { return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale; }

void Image::text(const std::string& text, int x, int y, int scale, Rgb c) {
    for (char ch : text) {
        if (const Glyph* g = glyph(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[static_cast<std::size_t>(row)] & (0x10 >> col))
                        rect(x + col * scale, y + row * scale, x + (col + 1) * scale - 1, y + (row + 1) * scale - 1, c);
        x += 6 * scale;
    }
}

void Image::save(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 3);
    // Colours pushed past white, such as by a brightening scale, saturate here instead of wrapping
    // round as bytes.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Rgb& p : pixels_) bytes.insert(bytes.end(), {byte(p.r), byte(p.g), byte(p.b)});
    if (!stbi_write_png(file.c_str(), width_, height_, 3, bytes.data(), width_ * 3))
        throw std::runtime_error("cannot write " + file.string());
}

float hash(int x, int y, std::uint32_t seed) {
    // y is mixed with the seed before x joins in, so swapping x and y leads to a different value.
    const std::uint32_t h = mixed(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ mixed(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
    // 24 bits are what a float holds exactly, so both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float noise(float x, float y, int period, std::uint32_t seed) {
    // floor rather than a plain cast, which would round negative coordinates toward zero and break
    // the 0..1 fraction.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
    // Wrapping the lattice is what makes the noise tile: with period 4, x = 3.5 blends cell 3 with
    // cell 4, which is cell 0 again. The period must be positive.
    auto cell = [&](int cx, int cy) { return hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed); };
    const float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the cell count and halves the strength. Doubling keeps every period a whole
// number across the unit square, so the sum still tiles. `octaves` must be at least 1, or no
// weight is gathered to divide by.
float fractal(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    int period = cells;
    for (int o = 0; o < octaves; ++o) {
        // The seed offset gives each octave its own lattice values instead of a shrunken copy of
        // the last.
        sum += amplitude *
               noise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + static_cast<std::uint32_t>(o) * 101U);
        weight += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    // Dividing by the total strength keeps the result in 0..1; four octaves weigh 1 + 0.5 + 0.25 +
    // 0.125 = 1.875.
    return sum / weight;
}

}  // namespace tools::texture
