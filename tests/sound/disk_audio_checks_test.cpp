// What the windowed game wrote to SDL's disk audio driver: 32-bit float stereo at 44.1 kHz, as
// the audio output opens its device. Silence is exact (every voice at volume 0 adds zeros).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr int channels = 2;

std::vector<float> recording(const std::string& name) {
    const auto file = std::filesystem::path(TRAINSIM_RECORDINGS_DIR) / (name + ".raw");
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "no recording at " << file;
    std::vector<float> samples(std::filesystem::exists(file) ? std::filesystem::file_size(file) / sizeof(float) : 0);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

double seconds(const std::vector<float>& samples) { return static_cast<double>(samples.size()) / (rate * channels); }

/// Seconds of the longest stretch whose 10 ms windows all have a level above `threshold`.
double longest_sound(const std::vector<float>& samples, float threshold) {
    const std::size_t window = rate * channels / 100;
    double longest = 0, current = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        float peak = 0;
        for (std::size_t i = start; i < start + window; ++i) peak = std::max(peak, std::abs(samples[i]));
        current = peak > threshold ? current + 0.01 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

TEST(DiskAudio, WithSoundOffTheLevelIsSilentHornAndEngineIncluded) {
    const auto samples = recording("sound_off");
    ASSERT_GT(seconds(samples), 1.0) << "the run wrote too little to tell";
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_EQ(peak, 0.0f);
}

TEST(DiskAudio, WithSoundOnTheHornIsHeard) {
    const auto samples = recording("sound_on");
    ASSERT_GT(seconds(samples), 1.0) << "the run wrote too little to tell";
    for (float s : samples) ASSERT_LE(std::abs(s), 1.0f) << "the mix is clipped to full scale";
    // The horn is two seconds long, and nothing else sounds at the start of a level.
    EXPECT_GT(longest_sound(samples, 0.05f), 1.0);
}

}  // namespace
