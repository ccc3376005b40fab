#pragma once
// What the simulated Orvix client tells its listeners about every placement.

#include <string>

namespace sdk::orvix {

/// The numbers are the network's.
enum class ShowResult { failed = 0, skipped = 1, finished = 2 };

class Listener {
public:
    virtual ~Listener() = default;
    // Called on the simulation thread.
    virtual void on_ready(const std::string& placement) = 0;
    virtual void on_error(const std::string& message) = 0;
    virtual void on_start(const std::string& placement) = 0;
    virtual void on_finish(const std::string& placement, ShowResult result) = 0;
};

}  // namespace sdk::orvix
