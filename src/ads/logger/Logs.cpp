/*
 * Routes the package's messages to the engine log, deciding by severity and configuration.
 */
#include "ads/logger/Logs.h"

#include "ads/so/AdSequence.h"
#include "platform/engine/log.h"

namespace Pelmora::Logger {

void Logs::ShowLog(std::string_view message, LogType logType) {
    // Handled before the configuration is looked up, so errors are written even when it failed to
    // load.
    if (logType == LogType::Error) {
        engine::log().error("ads", message);
        return;
    }
    // This call may trigger the first load of the configuration file.
    const SO::AdSequence* config = SO::AdSequence::Instance();
    if (!config || config->logType != Base::NetworkType::LogLevel::Full) return;
    if (logType == LogType::Warning)
        engine::log().warning("ads", message);
    else if (logType == LogType::Info)
        engine::log().debug("ads", message);
}

}  // namespace Pelmora::Logger
