// The ad-network simulation profiles (`--ads FILE`).

#include <string>

#include "fuzz_input.h"
#include "platform/engine/strict_json.h"
#include "platform/sdk/profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepare();
    nlohmann::json document;
    try {
        document = engine::strict_json::parse(fuzz::text(data, size), "fuzz.json");
    } catch (const engine::StrictJsonError&) {
        return 0;
    }
    std::string error;
    (void)sdk::load_profiles(document, error);
    // Runs whether loading succeeded or not, because the result and the error text are dropped:
    // profiles from one input must not carry over to the next.
    sdk::reset_profiles();
    return 0;
}
