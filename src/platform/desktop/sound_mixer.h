#pragma once
// Mixes playing sounds into the audio device's buffer. The game thread starts, changes and stops
// voices; the device's thread calls mix(). Plain C++, so it is tested without an audio device.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace desktop {

/// A decoded clip: mono samples in -1..1 at `rate` samples per second.
struct Pcm {
    std::vector<float> samples;
    int rate = 0;
};
using PcmRef = std::shared_ptr<const Pcm>;

class SoundMixer {
public:
    using Voice = std::uint64_t;  ///< 0 is never a voice

    explicit SoundMixer(int output_rate) : output_rate_(output_rate) {}

    /// Starts `pcm` from its beginning; `pitch` scales the playback rate. Returns 0 (and plays
    /// nothing) for an empty clip.
    Voice start(const PcmRef& pcm, float volume, float pitch, bool loop);
    /// Changes a playing voice; a voice that ended is left alone.
    void set(Voice voice, float volume, float pitch);
    void stop(Voice voice);
    /// True until the voice is stopped or a clip that does not loop has played out.
    [[nodiscard]] bool playing(Voice voice) const;
    /// Silences every voice without losing its place.
    void set_paused(bool paused);
    void stop_all();

    /// Writes `frames` frames of `channels` interleaved samples, every voice added up and clipped
    /// to -1..1; silence when nothing plays or while paused.
    void mix(float* out, int frames, int channels);

private:
    struct Playing {
        Voice id;
        PcmRef pcm;
        double position = 0;  // in clip samples
        float volume = 1, pitch = 1;
        bool loop = false;
    };
    [[nodiscard]] const Playing* find(Voice voice) const;

    const int output_rate_;
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
    Voice next_ = 1;
    bool paused_ = false;
};

}  // namespace desktop
