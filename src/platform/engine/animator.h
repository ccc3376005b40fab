#pragma once
// Animators: an enabled flag, named bool parameters and the length of the current state. The
// state length comes from data: the length listed for the last bool parameter set true, or
// `default_length`.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

struct AnimatorState {
    std::string parameter;  // the bool parameter that leads to this state
    float length = 1;       // seconds
};

/// Reads {"parameter": text, "length": number}; "parameter" is required, unknown keys throw.
template <>
struct FieldCodec<AnimatorState> {
    static const char* kind() { return "an object {\"parameter\": text, \"length\": number}"; }
    static void read(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const AnimatorState& v, nlohmann::json& out, SaveContext& ctx);
};

/// The same read straight from a tape when the state has both keys and nothing else.
template <>
struct PlainCodec<AnimatorState> {
    static bool read(AnimatorState& v, JsonValue j, LoadContext&) {
        // Members come in key order: "length", then "parameter".
        if (!j.is_object() || j.size() != 2 || j.key(0) != "length" || j.key(1) != "parameter" || !j.member(1).is_string()) return false;
        float length = 0;
        if (!plain_number(j.member(0), length)) return false;
        v = {std::string(j.member(1).text()), length};
        return true;
    }
};

class Animator : public Component {
public:
    float default_length = 1;
    std::vector<AnimatorState> states;

    void set_bool(std::string_view name, bool value);
    [[nodiscard]] bool get_bool(std::string_view name) const;
    /// Seconds of the state the parameters lead to.
    [[nodiscard]] float current_state_length() const;
    static void reflect(TypeInfo<Animator>& t);

private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    // An animator has a handful of parameters, set every physics step: a short list searched in
    // order costs less than a tree.
    std::vector<Parameter> bools_;
    std::string last_true_;
};

}  // namespace engine
