/*
 * Loads a PNG into RGBA bytes once and then measures regions of it. One private loop turns a
 * region's fractions into pixels and hands each colour to the measurement's own counting or
 * summing code, with tone_of sorting colours into classes where tones are asked for. A picture
 * that failed to load keeps a width and height of 0, so the loop visits nothing and shares come
 * out as 0. A check for a low share would therefore pass on it, which is why empty() has to be
 * tested first.
 */
#include "picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <stb_image.h>

namespace shots {

Tone tone_of(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    // Returning here for near-black also keeps the division below away from hi == 0.
    if (hi < 0.1f) return Tone::dark;
    const float saturation = (hi - lo) / hi;
    if (saturation < 0.18f) return hi > 0.8f ? Tone::white : hi < 0.2f ? Tone::dark : Tone::grey;
    float hue = 0;  // degrees
    // The remaining colours have a saturation of at least 0.18, so hi - lo is not 0. Only the red
    // branch can go negative: (1, 0, 0.5) gives -30, which becomes 330 and counts as red.
    if (hi == c.r)
        hue = 60 * std::fmod((c.g - c.b) / (hi - lo), 6.0f);
    else if (hi == c.g)
        hue = 60 * ((c.b - c.r) / (hi - lo) + 2);
    else
        hue = 60 * ((c.r - c.g) / (hi - lo) + 4);
    if (hue < 0) hue += 360;
    if (hue < 15 || hue >= 330) return Tone::red;
    if (hue < 40) return Tone::orange;
    if (hue < 70) return Tone::yellow;
    if (hue < 160) return Tone::green;
    if (hue < 195) return Tone::cyan;
    if (hue < 260) return Tone::blue;
    return Tone::purple;
}

const char* to_string(Tone t) {
    // Indexed by the enum's value, so the order must follow Tone.
    static constexpr std::array names{"dark", "grey", "white", "red", "orange", "yellow", "green", "cyan", "blue", "purple"};
    return names[static_cast<std::size_t>(t)];
}

Picture::Picture(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file has, which the offsets in at() depend
    // on.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error_ = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return;
    }
    rgba_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    width_ = w;
    height_ = h;
}

namespace {
float channel(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }
/// The pixel column or row at `fraction` of `size` pixels.
int pixel_at(float fraction, int size) { return static_cast<int>(fraction * static_cast<float>(size)); }
}  // namespace

Rgb Picture::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {channel(rgba_[i]), channel(rgba_[i + 1]), channel(rgba_[i + 2])};
}

template <class F>
void Picture::each(Region r, F&& f) const {
    // Clamping cuts off what lies outside the picture, and using x0 as the lower bound of x1 makes
    // a reversed region empty. The right and bottom edges are excluded: 0.25 to 0.75 of 1280
    // pixels covers columns 320 to 959.
    const int x0 = std::clamp(pixel_at(r.left, width_), 0, width_);
    const int x1 = std::clamp(pixel_at(r.right, width_), x0, width_);
    const int y0 = std::clamp(pixel_at(r.top, height_), 0, height_);
    const int y1 = std::clamp(pixel_at(r.bottom, height_), y0, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(at(x, y));
}

double Picture::share(Region r, Tone tone) const {
    long long all = 0, hits = 0;
    each(r, [&](Rgb c) {
        ++all;
        hits += tone_of(c) == tone;
    });
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

double Picture::glowing_share(Region r, Tone tone) const {
    long long all = 0, hits = 0;
    each(r, [&](Rgb c) {
        ++all;
        const float hi = std::max({c.r, c.g, c.b});
        const float lo = std::min({c.r, c.g, c.b});
        // Testing hi first avoids dividing by 0 on black. (0.9, 0.3, 0.3) has a saturation of 0.67
        // and counts as glowing red; (0.5, 0, 0) is too dim.
        hits += hi > 0.6f && (hi - lo) / hi > 0.55f && tone_of(c) == tone;
    });
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

double Picture::bright_share(Region r, float level) const {
    long long all = 0, hits = 0;
    each(r, [&](Rgb c) {
        ++all;
        hits += std::max({c.r, c.g, c.b}) > level;
    });
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

Tone Picture::dominant(Region r) const {
    // One counter for each Tone; a new tone needs a larger array.
    std::array<long long, 10> counts{};
    each(r, [&](Rgb c) { ++counts[static_cast<std::size_t>(tone_of(c))]; });
    // The first maximum wins, so a tie goes to the tone listed earlier, and an empty region gives
    // dark.
    return static_cast<Tone>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

Rgb Picture::mean(Region r) const {
    double sr = 0, sg = 0, sb = 0, n = 0;
    each(r, [&](Rgb c) {
        sr += c.r;
        sg += c.g;
        sb += c.b;
        ++n;
    });
    if (n == 0) return {};
    return {static_cast<float>(sr / n), static_cast<float>(sg / n), static_cast<float>(sb / n)};
}

double Picture::difference(const Picture& other, Region r) const {
    constexpr int cells = 32;
    const float cell_width = (r.right - r.left) / cells, cell_height = (r.bottom - r.top) / cells;
    double sum = 0;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto x = static_cast<float>(i), y = static_cast<float>(j);
            const Region cell{r.left + cell_width * x, r.top + cell_height * y, r.left + cell_width * (x + 1),
                              r.top + cell_height * (y + 1)};
            // Both pictures are averaged over the same fractions, so their pixel sizes need not
            // match.
            const Rgb a = mean(cell), b = other.mean(cell);
            sum += (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
        }
    return sum / (cells * cells);
}

Region around_middle(float x, float y, float width, float height, float aspect) {
    // At 16:9 the reference screen is 1280 wide. A 160 by 160 widget at (-160, -110) then spans
    // 400 to 560 across, or 0.3125 to 0.4375, and 170 to 330 down.
    const float screen_width = 720 * aspect;
    return {(screen_width / 2 + x - width / 2) / screen_width, (360 + y - height / 2) / 720,
            (screen_width / 2 + x + width / 2) / screen_width, (360 + y + height / 2) / 720};
}

Picture shot(const std::string& name) { return Picture(std::filesystem::path(TRAINSIM_SHOTS_DIR) / name); }

double distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

}  // namespace shots
