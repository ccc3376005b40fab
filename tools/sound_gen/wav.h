#pragma once
// A mono clip and its 16-bit PCM WAV form.

#include <ostream>
#include <vector>

namespace tools {

struct Clip {
    int rate = 22050;
    std::vector<double> samples;  // -1..1
};

/// Writes `clip` as a RIFF WAV file, samples clipped to -1..1.
void write_wav(std::ostream& out, const Clip& clip);

}  // namespace tools
