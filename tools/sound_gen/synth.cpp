/*
 * Computes both clips sample by sample from fixed constants. The tone and pluck helpers mix into a
 * Clip whose rate and final length are already set, because they fold late samples back with a
 * modulo of that length; the engine instead cross-fades its noise over the seam. Both public
 * functions finish with normalise, so the gains inside a clip only set the balance between its
 * parts.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tools {

namespace {

constexpr double pi = 3.14159265358979323846;

/// Deterministic white noise in -1..1.
class Noise {
public:
    // Steps a 64-bit linear congruential generator, relying on unsigned wrap-around. The top 53
    // bits fit a double exactly; divided by 2^52 they run from 0 to just under 2, so the result
    // can be -1 but stays below 1.
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

void normalise(Clip& clip, double peak) {
    double top = 0;
    for (double s : clip.samples) top = std::max(top, std::abs(s));
    // A silent or empty clip has no peak to scale by and is left as it is.
    if (top > 0)
        for (double& s : clip.samples) s *= peak / top;
}

// Twelve steps double the frequency: 57 is an octave below 69, so it gives 440 * 2^-1 = 220 Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// Adds a tone of `harmonics` partials (amplitude 1/n) with an attack-decay envelope, wrapping
/// whatever runs past the end to the start of the loop.
void add_tone(Clip& clip, double start, double length, double frequency, double gain, int harmonics, double attack, double decay) {
    const auto n = clip.samples.size();
    const auto first = static_cast<std::size_t>(start * clip.rate);
    // Four decay times let the release fall to about 2% (e^-4) before the tone is cut off.
    const auto count = static_cast<std::size_t>((length + decay * 4) * clip.rate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / clip.rate;
        // Linear rise, then a hold until `length` and an exponential release; the slow 0.15 droop
        // applies to both of the latter and starts from 1 when the attack ends.
        const double envelope =
            t < attack ? t / attack : (t < length ? 1.0 : std::exp(-(t - length) / decay)) * std::exp(-(t - attack) * 0.15);
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(2 * pi * frequency * h * t) / h;
        clip.samples[(first + i) % n] += gain * envelope * v;
    }
}

void add_pluck(Clip& clip, double start, double frequency, double gain, double decay) {
    const auto n = clip.samples.size();
    const auto first = static_cast<std::size_t>(start * clip.rate);
    const auto count = static_cast<std::size_t>(decay * 6 * clip.rate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / clip.rate;
        // The 5 ms ramp starts the pluck from zero, which avoids a click; after six decay times
        // only about 0.25% is left.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / decay);
        const double v = std::sin(2 * pi * frequency * t) + 0.3 * std::sin(4 * pi * frequency * t);
        clip.samples[(first + i) % n] += gain * envelope * v;
    }
}

}  // namespace

Clip engine_loop() {
    Clip clip;
    clip.rate = 22050;
    const double seconds = 4.0;
    const auto n = static_cast<std::size_t>(seconds * clip.rate);
    const auto fade = static_cast<std::size_t>(0.25 * clip.rate);
    // The noise is made longer than the loop and its tail faded into the start.
    std::vector<double> noise(n + fade);
    Noise white;
    double low = 0;
    for (double& s : noise) {
        // One-pole low-pass: each sample moves 4% of the way to the new noise value, which leaves
        // mostly a rumble.
        low += 0.04 * (white.next() - low);
        s = low;
    }
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the loop opens with noise[n], the sample that follows
        // noise[n - 1] at its end. By the end of the fade the original noise has taken over.
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        noise[i] = noise[i] * w + noise[n + i] * (1 - w);
    }
    clip.samples.resize(n);
    const double firing = 12;  // firing pulses a second: 48 in the loop
    const double rumble = 45;  // 180 cycles in the loop
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / clip.rate;
        const double pulse = 0.5 + 0.5 * std::cos(2 * pi * firing * t);
        const double envelope = 0.55 + 0.45 * pulse * pulse * pulse;
        double tone = 0;
        // The phase h equals h * 1 radian, so all partials shift by the same time and the wave
        // keeps its shape.
        for (int h = 1; h <= 7; ++h) tone += std::sin(2 * pi * rumble * h * t + h) / h;
        clip.samples[i] = envelope * (tone + 6.0 * noise[i]);
    }
    normalise(clip, 0.25);
    return clip;
}

Clip menu_music() {
    Clip clip;
    clip.rate = 16000;
    const double beat = 60.0 / 100.0;
    const int bars = 8;
    // Sized before any note is added. The last bar's pads start at 16.8 s and run 3.8 s, so 1.4 s
    // of them lands in the first bar.
    clip.samples.assign(static_cast<std::size_t>(bars * 4 * beat * clip.rate), 0.0);
    // C, A minor, F, G, twice: root (MIDI) and the chord's three notes.
    const std::array<std::array<int, 4>, 4> chords{{{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}}};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const double start = bar * 4 * beat;
        for (int k = 1; k < 4; ++k) add_tone(clip, start, 4 * beat - 0.2, note(chord[static_cast<std::size_t>(k)]), 0.10, 3, 0.35, 0.4);
        add_pluck(clip, start, note(chord[0]), 0.35, 0.5);
        // Seven semitones above the root is its fifth, played on the bar's third beat.
        add_pluck(clip, start + 2 * beat, note(chord[0] + 7), 0.28, 0.45);
        for (int step = 0; step < 8; ++step) {
            // Cycles through the three chord notes an octave up, with the eighth step one octave
            // higher still: over C the steps are 72, 76, 79, 72, 76, 79, 72, 88.
            const int tone = chord[static_cast<std::size_t>(1 + (step % 3))] + 12 + (step == 7 ? 12 : 0);
            add_pluck(clip, start + step * beat / 2, note(tone), step % 2 ? 0.10 : 0.14, 0.22);
        }
    }
    normalise(clip, 0.6);
    return clip;
}

}  // namespace tools
