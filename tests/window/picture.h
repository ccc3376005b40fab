#pragma once
// Screenshots as the windowed checks see them: coarse colour classes over regions of the
// picture, so that the checks hold through small changes of the art.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shots {

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..1
};

/// What a pixel looks like to a person, roughly.
enum class Tone { dark, grey, white, red, orange, yellow, green, cyan, blue, purple };

/// Dark below a tenth of full brightness; grey or white when hardly coloured; else by hue.
Tone tone_of(Rgb c);
const char* to_string(Tone t);

/// A part of the picture in fractions of its width and height, from the top left.
struct Region {
    float left = 0, top = 0, right = 1, bottom = 1;
};

/// The region of a widget laid out around the screen's middle in the 720-high reference pixels
/// (x to the right, y down), on a screen `aspect` times as wide as high.
Region around_middle(float x, float y, float width, float height, float aspect = 16.0f / 9.0f);

class Picture {
public:
    /// Loads a PNG; empty() with the reason in error() when it cannot.
    explicit Picture(const std::filesystem::path& file);
    [[nodiscard]] bool empty() const { return width_ == 0; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb at(int x, int y) const;

    /// The share (0..1) of the region's pixels that have `tone`.
    [[nodiscard]] double share(Region r, Tone tone) const;
    /// The share of the region's pixels that are bright and strongly coloured with `tone`, as a
    /// lit lamp is.
    [[nodiscard]] double glowing_share(Region r, Tone tone) const;
    /// The share of the region's pixels brighter than `level` (0..1) in their brightest channel,
    /// as text on a darker ground is.
    [[nodiscard]] double bright_share(Region r, float level) const;
    /// The tone most of the region's pixels have.
    [[nodiscard]] Tone dominant(Region r) const;
    /// The region's mean colour.
    [[nodiscard]] Rgb mean(Region r) const;
    /// Mean per-channel difference (0..1) from `other` over the region, on a coarse grid so that
    /// pictures of different sizes compare.
    [[nodiscard]] double difference(const Picture& other, Region r) const;

private:
    template <class F>
    void each(Region r, F&& f) const;

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::string error_;
};

/// Distance between two colours (0..sqrt 3).
double distance(Rgb a, Rgb b);

/// The screenshot `name` that the windowed runs left in their folder.
Picture shot(const std::string& name);

}  // namespace shots

/// Stops the test when the screenshot could not be read, saying why.
#define ASSERT_SHOT(p) ASSERT_FALSE((p).empty()) << (p).error()
