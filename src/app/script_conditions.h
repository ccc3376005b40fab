#pragma once
// The conditions that `expect` and `until` test, one entry each: its name, how it is written (as
// documented in docs/headless.md), how many words follow the name, which of them a message shows
// in quotes, and the test itself.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Runner;

using Condition = std::vector<std::string>;  // the name, then its words

struct ScriptCondition {
    std::string_view name;
    std::string_view form;
    int arguments;
    /// The argument (from 1) that messages show in quotes, since it is a text; 0 for none.
    int quoted;
    /// True when it holds; `got` says what was found instead.
    bool (*holds)(Runner& runner, const Condition& condition, std::string& got);
};

/// Every condition of the language.
std::span<const ScriptCondition> script_conditions();

/// Tests `condition` in the runner's world; malformed (through the runner) for an unknown
/// condition or the wrong number of words.
bool check(Runner& runner, const Condition& condition, std::string& got);
/// The condition as a message shows it, texts in quotes.
std::string describe(const Condition& condition);

}  // namespace app
