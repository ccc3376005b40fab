/*
 * Loads the shipped content and gathers what is wrong with it into one report. check_assets builds
 * a single world over the asset folder, then goes through the build list, the scenes, the prefabs
 * and the resources in that order, feeding one list that drops repeated lines. A world that cannot
 * be built ends the check early. Resources get a check beyond their syntax only if one is
 * registered under their name, so registration has to come first. run_check prints the list and
 * turns it into an exit status.
 */
#include "app/check.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>

#include "ads/so/AdSequence.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace app {

namespace fs = std::filesystem;

std::map<std::string, ResourceCheck>& resource_checks() {
    static std::map<std::string, ResourceCheck> checks;
    return checks;
}

void register_resource_checks() {
    resource_checks()[Pelmora::SO::AdSequence::databaseName] = [](const nlohmann::json& j) {
        std::vector<std::string> faults;
        // The parsed object is thrown away, since only the exception matters here; a file
        // therefore yields at most one fault from this check.
        try {
            (void)Pelmora::SO::AdSequence::FromJson(j);
        } catch (const Pelmora::SO::AdSequenceError& e) {
            faults.emplace_back(e.what());
        }
        return faults;
    };
}

namespace {

/// Every "*.json" below `folder`, also those that are folders: a load would refuse them.
std::vector<fs::path> json_files(const fs::path& folder) {
    std::vector<fs::path> out;
    // A missing folder counts as an empty one; the recursive iterator would throw on it.
    if (!fs::is_directory(folder)) return out;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    // Directory iteration has no defined order, so sorting keeps the report the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

/// Fault lines in the order found, each once (a prefab's faults are found in the prefab's own
/// file and again wherever a scene places it).
class Faults {
public:
    void add(std::string line) {
        // insert copies the line into the set, so the move afterwards leaves seen_ intact.
        if (seen_.insert(line).second) lines_.push_back(std::move(line));
    }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::set<std::string> seen_;
    std::vector<std::string> lines_;
};

void lint_file(engine::World& world, const fs::path& file, Faults& faults) {
    try {
        const auto data = engine::parse_scene_file(file, file.stem().string());
        // lint can return several faults for one file, whereas a file that does not parse gives a
        // single one through the catch.
        for (auto& f : engine::SceneBuilder(world).lint(data)) faults.add(std::move(f));
    } catch (const engine::SceneError& e) {
        faults.add(e.what());
    }
}

}  // namespace

std::vector<std::string> check_assets(const fs::path& assets) {
    Faults faults;
    engine::WorldOptions options;
    options.assets = assets;
    // Held by pointer so that the construction can sit inside the try while the world outlives
    // that block.
    std::unique_ptr<engine::World> made;
    try {
        made = std::make_unique<engine::World>(options);
    } catch (const std::exception& e) {
        // A malformed clip or material table: nothing can be built without it.
        faults.add(e.what());
        return faults.take();
    }
    engine::World& world = *made;

    const fs::path build = assets / "scenes" / "build.json";
    if (!fs::exists(build)) faults.add(build.string() + ": the build list is missing");
    for (const auto& name : world.scenes().build_list())
        if (!fs::exists(world.scenes().file_of(name))) faults.add(build.string() + ": scene '" + name + "' has no file");

    for (auto& file : json_files(assets / "scenes"))
        if (file.filename() != "build.json") lint_file(world, file, faults);
    for (auto& file : json_files(assets / "prefabs")) lint_file(world, file, faults);

    for (auto& file : json_files(assets / "resources")) {
        nlohmann::json j;
        try {
            j = engine::strict_json::read_file(file);
        } catch (const engine::StrictJsonError& e) {
            faults.add(e.what());
            continue;
        }
        // The key is the path below resources without its extension, with forward slashes on every
        // platform: resources/a/b.json is looked up as "a/b".
        const std::string name = fs::relative(file, assets / "resources").replace_extension().generic_string();
        if (auto it = resource_checks().find(name); it != resource_checks().end())
            for (auto& f : it->second(j)) faults.add(file.string() + ": " + f);
    }
    return faults.take();
}

int run_check(const fs::path& assets, std::ostream& out) {
    const auto faults = check_assets(assets);
    for (auto& f : faults) out << f << "\n";
    out << (faults.empty() ? "check: every scene, prefab and resource is clean\n"
                           : "check: " + std::to_string(faults.size()) + " fault(s)\n");
    return faults.empty() ? 0 : 1;
}

}  // namespace app
