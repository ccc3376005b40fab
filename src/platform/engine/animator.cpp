/*
 * Reads and writes animator states as JSON and answers how long the current state lasts. set_bool
 * keeps named flags in a short list and remembers the last name set true; current_state_length
 * looks that name up among the states. The states come from data, while the flags live only in
 * memory and are not reflected.
 */
#include "platform/engine/animator.h"

#include <algorithm>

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
    // Assigned only after the whole object has been read, so a throw leaves the caller's state as
    // it was.
    v = std::move(out);
}

namespace {

// Parameter names are a few letters, compared several times every physics step: in place, rather
// than through a library call each.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// List is deduced as const in get_bool and as mutable in set_bool, so one search serves both.
template <class List>
auto find_parameter(List& list, std::string_view name) {
    return std::ranges::find_if(list, [name](const auto& p) { return same_name(p.name, name); });
}

}  // namespace

void Animator::set_bool(std::string_view name, bool value) {
    if (auto it = find_parameter(bools_, name); it != bools_.end())
        it->value = value;
    else
        bools_.push_back({std::string(name), value});
    // Setting a flag to false leaves the remembered name alone; current_state_length checks the
    // flag itself.
    if (value && !same_name(last_true_, name)) last_true_.assign(name);
}

bool Animator::get_bool(std::string_view name) const {
    auto it = find_parameter(bools_, name);
    return it != bools_.end() && it->value;
}

// There is no falling back to an earlier flag: after a is set true, then b true, then b false, the
// result is default_length although a still holds. If two states name the same parameter, the
// first one counts.
float Animator::current_state_length() const {
    if (last_true_.empty() || !get_bool(last_true_)) return default_length;
    for (const auto& s : states)
        if (s.parameter == last_true_) return s.length;
    return default_length;
}

void Animator::reflect(TypeInfo<Animator>& t) { t.field("default_length", &Animator::default_length).field("states", &Animator::states); }

}  // namespace engine
