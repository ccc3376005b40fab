#pragma once
// Adapter lookup by class name, through the class-name registry. Never used as an object.

#include <memory>
#include <string>
#include <string_view>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/base/AdapterClasses.h"
#include "ads/logger/Logs.h"

namespace Pelmora::Base {

class Validator {
public:
    Validator() = delete;

    /// True when the registry knows "<_namespace>.<_classname>".
    [[nodiscard]] static bool validateScript(std::string_view _namespace, std::string_view _classname);

    /// A new adapter of "<_namespace>.<_classname>" as a T; null when the name is unknown, and
    /// null with a logged error when the class is not a T.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> validateScript(std::string_view _namespace, std::string_view _classname) {
        return validateScript<T>(join(_namespace, _classname));
    }
    /// The same with `_classname` as the full name.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> validateScript(std::string_view _classname) {
        auto created = AdapterClasses::create(_classname);
        if (!created) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(created);
        if (!typed) wrong_contract(_classname);
        return typed;
    }

    /// "{0}.{1}"
    [[nodiscard]] static std::string join(std::string_view _namespace, std::string_view _classname);

private:
    static void wrong_contract(std::string_view name);
};

}  // namespace Pelmora::Base
