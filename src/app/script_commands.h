#pragma once
// The script's commands, one entry each: its name, the forms it is written in (as documented in
// docs/headless.md), how many words follow the name, and what it does.

#include <span>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace app {

class Runner;

struct ScriptCommand {
    std::string_view name;
    /// Each way the command is written, e.g. "wait SECONDS".
    std::vector<std::string_view> forms;
    /// Words after the name, checked before `run`; -1 when `run` checks them itself.
    int arguments;
    /// True when it hands the game an input (a replay file records it); false when it only runs
    /// frames, looks, or acts through the window (whose inputs are recorded as they arrive).
    bool input;
    void (*run)(Runner& runner, const ScriptLine& line);
};

/// Every command of the language.
std::span<const ScriptCommand> script_commands();
/// The command of that name, or null.
const ScriptCommand* find_command(std::string_view name);

}  // namespace app
