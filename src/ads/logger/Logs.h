#pragma once
// The package's log gate. Errors are always written; warnings and info only when the
// configuration's logType is Full.

#include <string_view>

namespace Pelmora::Logger {

/// Severities a message may carry; Assert and Exception are dropped even with Full logging.
enum class LogType { Error, Assert, Warning, Info, Exception };

class Logs {
public:
    Logs() = delete;
    /// Error -> engine error log; with logType Full also Warning -> warning log and Info -> the
    /// ordinary (debug) log. Category "ads".
    static void ShowLog(std::string_view message, LogType logType);
};

}  // namespace Pelmora::Logger
