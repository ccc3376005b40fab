#pragma once
// What tests read back from the engine's log, and keeping the log quiet while they run.

#include <string>
#include <vector>

namespace support {

/// The texts of the error lines logged so far, oldest first.
[[nodiscard]] std::vector<std::string> errors();
/// The error lines logged so far as "category: text", oldest first.
[[nodiscard]] std::vector<std::string> errors_with_category();

/// While it lives the log writes nothing to the terminal and starts empty; the terminal is back
/// when it goes. A fixture's member, so that every test starts with a clean log.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace support
