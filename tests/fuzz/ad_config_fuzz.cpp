// The ad configuration ("Ad Sequence"): strict reading and the content check's view of it.

#include "ads/so/AdSequence.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepare();
    try {
        (void)Pelmora::SO::AdSequence::Parse(fuzz::text(data, size), "fuzz.json");
    } catch (const Pelmora::SO::AdSequenceError&) {
    }
    return 0;
}
