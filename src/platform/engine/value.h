#pragma once
// A loosely typed value: a method argument from a script or a button binding, or a field read
// back for a check.

#include <string>
#include <variant>

#include "platform/engine/ref.h"

namespace engine {

class Component;
class GameObject;

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>> data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(Ref<GameObject> v) : data(std::move(v)) {}
    Value(Ref<Component> v) : data(std::move(v)) {}

    [[nodiscard]] bool empty() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    [[nodiscard]] const T* get_if() const {
        return std::get_if<T>(&data);
    }
    /// For messages: the value as a script would write it.
    [[nodiscard]] std::string to_string() const;
};

/// The kinds of argument a registered method may take.
enum class ArgKind { none, integer, floating, text, object, component };

[[nodiscard]] std::string_view to_string(ArgKind kind);

}  // namespace engine
