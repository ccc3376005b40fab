/*
 * Checks which messages ShowLog writes, and at which engine level, for pairs of configured logType
 * and message severity. A table drives one loop: each row sets the logType, clears the log, sends
 * a single message and compares what was written. The setting is read from the installed
 * AdSequence, so that has to be in place before the first call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ads/logger/Logs.h"
#include "ads/so/AdSequence.h"
#include "platform/engine/log.h"
#include "support/log_lines.h"

namespace {

using Pelmora::Logger::Logs;
using Pelmora::Logger::LogType;
using Pelmora::SO::AdSequence;
namespace NT = Pelmora::Base::NetworkType;

struct GateCase {
    NT::LogLevel logType;
    LogType severity;
    // Empty means that nothing may be written.
    std::optional<engine::LogLevel> written;
};

TEST(LogGate, ErrorsAlwaysOtherSeveritiesOnlyWithFullLogging) {
    // Two results are easy to miss: Info is written as debug, and Assert and Exception are dropped
    // even with Full.
    const GateCase cases[] = {
        {NT::LogLevel::None, LogType::Error, engine::LogLevel::error},
        {NT::LogLevel::None, LogType::Warning, std::nullopt},
        {NT::LogLevel::None, LogType::Info, std::nullopt},
        {NT::LogLevel::Full, LogType::Error, engine::LogLevel::error},
        {NT::LogLevel::Full, LogType::Warning, engine::LogLevel::warning},
        {NT::LogLevel::Full, LogType::Info, engine::LogLevel::debug},
        {NT::LogLevel::Full, LogType::Assert, std::nullopt},
        {NT::LogLevel::Full, LogType::Exception, std::nullopt},
    };
    auto config = std::make_shared<AdSequence>();
    AdSequence::SetInstance(config);
    const support::QuietLog quiet_log;
    for (const auto& c : cases) {
        // The installed instance is this same object, so the change reaches ShowLog without
        // another SetInstance.
        config->logType = c.logType;
        engine::log().clear();
        Logs::ShowLog("gate message", c.severity);
        const auto& lines = engine::log().lines();
        if (!c.written) {
            EXPECT_TRUE(lines.empty()) << static_cast<int>(c.severity);
            continue;
        }
        // This has to be fatal, because lines[0] below needs an entry.
        ASSERT_EQ(lines.size(), 1u) << static_cast<int>(c.severity);
        EXPECT_EQ(lines[0].level, *c.written);
        EXPECT_EQ(lines[0].text, "gate message");
        EXPECT_EQ(lines[0].category, "ads");
    }
    AdSequence::SetInstance(nullptr);
}

}  // namespace
