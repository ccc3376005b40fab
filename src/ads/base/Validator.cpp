/*
 * Answers by-name queries about adapter classes by joining namespace and class into one dotted key
 * for the AdapterClasses registry.
 */
#include "ads/base/Validator.h"

namespace Pelmora::Base {

bool Validator::validateScript(std::string_view _namespace, std::string_view _classname) {
    return AdapterClasses::contains(join(_namespace, _classname));
}

// An empty namespace still leaves the leading dot in the result.
std::string Validator::join(std::string_view _namespace, std::string_view _classname) {
    return std::string(_namespace) + "." + std::string(_classname);
}

void Validator::wrong_contract(std::string_view name) {
    Logger::Logs::ShowLog("The adapter class " + std::string(name) + " does not implement the expected contract", Logger::LogType::Error);
}

}  // namespace Pelmora::Base
