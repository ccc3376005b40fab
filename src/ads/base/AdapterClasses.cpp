/*
 * Stores creators by class name in one map shared by the whole program; add admits only listed
 * names, and create looks the name up and runs its creator.
 */
#include "ads/base/AdapterClasses.h"

#include <algorithm>
#include <map>

#include "ads/logger/Logs.h"

namespace Pelmora::Base {

namespace {

// Built on first use, so it is ready whenever add is called. std::less<> lets find take a
// string_view without making a string.
std::map<std::string, AdapterClasses::Creator, std::less<>>& creators() {
    static std::map<std::string, AdapterClasses::Creator, std::less<>> map;
    return map;
}

}  // namespace

bool AdapterClasses::add(std::string_view name, Creator creator) {
    // An empty creator is refused too, so create never calls an empty function.
    if (std::find(names.begin(), names.end(), name) == names.end() || !creator) {
        Logger::Logs::ShowLog("No adapter class is called " + std::string(name), Logger::LogType::Error);
        return false;
    }
    creators()[std::string(name)] = std::move(creator);
    return true;
}

bool AdapterClasses::contains(std::string_view name) { return creators().find(name) != creators().end(); }

std::shared_ptr<AdNetworkAdapter> AdapterClasses::create(std::string_view name) {
    auto found = creators().find(name);
    if (found == creators().end()) return nullptr;
    return found->second();
}

void AdapterClasses::clear() { creators().clear(); }

}  // namespace Pelmora::Base
