#include "ads/adpater/RetryBackoff.h"

#include <algorithm>

#include "platform/sdk/simulation.h"

namespace Pelmora::Adpater {

void RetryBackoff::schedule(const Handoff& handoff, std::function<void()> retry) {
    if (*waiting_) return;
    *waiting_ = true;
    // The wait runs on the network's timer; the retry itself is handed to the main loop.
    sdk::after(wait_, handoff.bind<>([waiting = waiting_, retry = std::move(retry)] {
        *waiting = false;
        retry();
    }));
    wait_ = std::min(wait_ * 2, longest_wait);
}

}  // namespace Pelmora::Adpater
