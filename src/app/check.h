#pragma once
// `trainsim check`: loads every shipped scene, prefab and resource strictly and reports every
// fault of every file at once.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

/// Checks one resource's JSON beyond its syntax; returns its faults, one line each.
using ResourceCheck = std::function<std::vector<std::string>(const nlohmann::json&)>;

/// Resource checks by resource name ("Ad Sequence"); layers above the engine add theirs.
std::map<std::string, ResourceCheck>& resource_checks();

/// Adds the checks of the resources this game ships (the ad configuration).
void register_resource_checks();

/// Every fault under `assets` (file, object, field, what is wrong), in file order.
std::vector<std::string> check_assets(const std::filesystem::path& assets);

/// Prints the faults; exit status 0 only when there are none.
int run_check(const std::filesystem::path& assets, std::ostream& out);

}  // namespace app
