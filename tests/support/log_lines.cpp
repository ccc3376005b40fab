/*
 * Filters the engine's log down to its error lines and silences its terminal output for the life
 * of a guard object.
 */
#include "support/log_lines.h"

#include "platform/engine/log.h"

namespace support {

std::vector<std::string> errors() { return engine::log().texts(engine::LogLevel::error); }

std::vector<std::string> errors_with_category() {
    std::vector<std::string> out;
    for (const auto& l : engine::log().lines())
        if (l.level == engine::LogLevel::error) out.push_back(l.category + ": " + l.text);
    return out;
}

QuietLog::QuietLog() {
    engine::log().set_terminal(false);
    engine::log().clear();
}

// Switches the terminal on whatever its earlier state.
QuietLog::~QuietLog() { engine::log().set_terminal(true); }

}  // namespace support
