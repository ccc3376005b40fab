/*
 * Keeps a list of voices and adds them into the output buffer, each read at its own fractional
 * position. One mutex guards the list and the pause flag, so starting, changing and stopping are
 * safe to interleave with mix() on another thread. A voice leaves the list when stopped or played
 * out, and later calls with its id find nothing.
 */
#include "platform/desktop/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

SoundMixer::Voice SoundMixer::start(const PcmRef& pcm, float volume, float pitch, bool loop) {
    // These clips have no sample or no rate to step by, and mix() relies on the list holding none
    // of them.
    if (!pcm || pcm->samples.empty() || pcm->rate <= 0) return 0;
    std::lock_guard lock(mutex_);
    const Voice id = next_++;
    playing_.push_back({id, pcm, 0, volume, pitch, loop});
    return id;
}

void SoundMixer::set(Voice voice, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    for (auto& p : playing_)
        if (p.id == voice) {
            p.volume = volume;
            p.pitch = pitch;
        }
}

void SoundMixer::stop(Voice voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(playing_, [voice](const Playing& p) { return p.id == voice; });
}

// The caller must already hold mutex_, which cannot be locked twice by one thread. The pointer is
// good only while it is held.
const SoundMixer::Playing* SoundMixer::find(Voice voice) const {
    for (const auto& p : playing_)
        if (p.id == voice) return &p;
    return nullptr;
}

bool SoundMixer::playing(Voice voice) const {
    std::lock_guard lock(mutex_);
    return find(voice) != nullptr;
}

void SoundMixer::set_paused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void SoundMixer::stop_all() {
    std::lock_guard lock(mutex_);
    playing_.clear();
}

void SoundMixer::mix(float* out, int frames, int channels) {
    // Clearing first means that a paused mixer still hands over silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto& p : playing_) {
        const auto& s = p.pcm->samples;
        const double length = static_cast<double>(s.size());
        // Linear interpolation between neighbouring clip samples at the voice's own rate.
        const double step = static_cast<double>(std::max(0.0f, p.pitch)) * p.pcm->rate / output_rate_;
        for (int f = 0; f < frames && p.position < length; ++f) {
            const auto i = static_cast<std::size_t>(p.position);
            const double frac = p.position - static_cast<double>(i);
            // The last sample blends into the first one in a loop, and into silence otherwise.
            const float next = i + 1 < s.size() ? s[i + 1] : (p.loop ? s[0] : 0.0f);
            const float value = p.volume * static_cast<float>(s[i] + (next - s[i]) * frac);
            for (int c = 0; c < channels; ++c) out[f * channels + c] += value;
            // A 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5 samples a frame, so every
            // other frame falls midway between two samples.
            p.position += step;
            // The remainder keeps the loop in time: position 100.5 in a clip of 100 samples
            // becomes 0.5, even when a step is longer than the clip.
            if (p.loop && p.position >= length) p.position = std::fmod(p.position, length);
        }
    }
    std::erase_if(playing_, [](const Playing& p) { return !p.loop && p.position >= static_cast<double>(p.pcm->samples.size()); });
    // Clipping waits until all voices are summed: 0.8 and 0.7 make 1.5, which becomes 1.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace desktop
