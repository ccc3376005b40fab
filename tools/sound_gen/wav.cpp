/*
 * Serialises a clip as a 44-byte header followed by its samples, putting each number out byte by
 * byte so the result does not depend on the machine's byte order. Stream errors are not reported
 * here; the caller checks the stream afterwards.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools {

namespace {
// Lowest byte first, as RIFF requires: 22050 is 0x5622 and goes out as 22 56.
void put(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}
}  // namespace

void write_wav(std::ostream& out, const Clip& clip) {
    const auto data_bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);  // format chunk size
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, static_cast<std::uint32_t>(clip.rate), 4);
    put(out, static_cast<std::uint32_t>(clip.rate * 2), 4);  // bytes per second
    put(out, 2, 2);                                          // bytes per frame
    put(out, 16, 2);                                         // bits per sample
    out.write("data", 4);
    put(out, data_bytes, 4);
    for (double s : clip.samples) {
        // Scaling by 32767 keeps both signs symmetric: -1.0 becomes -32767, never -32768.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        put(out, static_cast<std::uint16_t>(v), 2);
    }
}

}  // namespace tools
