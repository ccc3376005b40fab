#pragma once
// What every harness shares: the libFuzzer entry point's signature, and the once-per-process set-up
// (every component type registered, the log kept off the terminal).

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// Registers the game's types and silences the terminal log; cheap after the first call. Clears
/// the log's memory, so that a long run does not grow with it.
void prepare();

/// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
