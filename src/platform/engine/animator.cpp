#include "platform/engine/animator.h"

#include <nlohmann/json.hpp>

namespace engine {

void FieldCodec<AnimatorState>::write(const AnimatorState& v, nlohmann::json& out, SaveContext&) {
    out = {{"parameter", v.parameter}, {"length", v.length}};
}

void FieldCodec<AnimatorState>::read(AnimatorState& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_object()) throw_expected(kind(), j);
    AnimatorState out;
    bool has_parameter = false;
    for (const auto& [key, value] : j.items()) {
        if (key == "parameter") {
            if (!value.is_string()) throw FieldError("\"parameter\": expected a text, got " + json_kind(value));
            out.parameter = value.get<std::string>();
            has_parameter = true;
        } else if (key == "length") {
            try {
                out.length = read_number(value, "a number");
            } catch (const FieldError& e) {
                throw FieldError(std::string("\"length\": ") + e.what());
            }
        } else {
            throw FieldError("unknown key \"" + key + "\" in an animator state (expected \"parameter\" and \"length\")");
        }
    }
    // A state no parameter leads to could never be reached: a data mistake.
    if (!has_parameter) throw FieldError("an animator state needs \"parameter\"");
    v = std::move(out);
}

void Animator::set_bool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end())
        it = bools_.emplace(std::string(name), value).first;
    else
        it->second = value;
    if (value && last_true_ != name) last_true_.assign(name);
}

bool Animator::get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::current_state_length() const {
    if (last_true_.empty() || !get_bool(last_true_)) return default_length;
    for (const auto& s : states)
        if (s.parameter == last_true_) return s.length;
    return default_length;
}

void Animator::reflect(TypeInfo<Animator>& t) { t.field("default_length", &Animator::default_length).field("states", &Animator::states); }

}  // namespace engine
