#include "platform/engine/json_tape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

using Kind = JsonValue::Kind;
using nlohmann::json;

/// Reads text into a tape, giving up (false) at anything outside the plain subset; the text is
/// only walked by index, since decoded texts go to a buffer of their own.
class TapeReader {
public:
    TapeReader(JsonTape& tape, int max_depth) : tape_(tape), at_(tape.text_.data()), end_(at_ + tape.text_.size()), max_depth_(max_depth) {}

    bool read() {
        if (tape_.text_.size() >= JsonTape::decoded_bit) return false;
        // Every value takes two characters or more; pages of the reserve that no value reaches are
        // never touched, so a generous reserve costs address space only and saves the regrowth.
        tape_.nodes_.reserve(tape_.text_.size() / 2 + 16);
        if (!value({}, 1)) return false;
        skip_space();
        return at_ == end_;
    }

private:
    JsonTape& tape_;
    const char* at_;
    const char* end_;
    int max_depth_;
    std::vector<std::uint32_t> members_;  // the member indices of the objects being read, innermost last

    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    JsonTape::Node& add(JsonTape::Span key, Kind kind) {
        auto& node = tape_.nodes_.emplace_back();
        node.kind = kind;
        node.key = key;
        node.end = static_cast<std::uint32_t>(tape_.nodes_.size());
        return node;
    }

    bool value(JsonTape::Span key, int depth) {
        skip_space();
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return object(key, depth);
            case '[': return array(key, depth);
            case '"': {
                JsonTape::Span s;
                if (!string(s)) return false;
                add(key, Kind::string).string = s;
                return true;
            }
            case 't': return literal("true", key, Kind::boolean, true);
            case 'f': return literal("false", key, Kind::boolean, false);
            case 'n': return literal("null", key, Kind::null, false);
            default: return number(key);
        }
    }

    bool literal(std::string_view word, JsonTape::Span key, Kind kind, bool v) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        add(key, kind).boolean = v;
        return true;
    }

    bool object(JsonTape::Span key, int depth) {
        if (depth >= max_depth_) return false;
        ++at_;
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        add(key, Kind::object);
        const std::size_t first_member = members_.size();
        skip_space();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return close_object(index, first_member);
        }
        for (;;) {
            skip_space();
            JsonTape::Span member_key;
            if (at_ == end_ || *at_ != '"' || !string(member_key)) return false;
            skip_space();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            members_.push_back(static_cast<std::uint32_t>(tape_.nodes_.size()));
            if (!value(member_key, depth + 1)) return false;
            skip_space();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                return close_object(index, first_member);
            }
            if (*at_++ != ',') return false;
        }
    }

    /// Files the object's members in key order; a key met twice gives up.
    bool close_object(std::uint32_t index, std::size_t first_member) {
        const auto first = members_.begin() + static_cast<std::ptrdiff_t>(first_member);
        const auto by_key = [this](std::uint32_t a, std::uint32_t b) {
            return tape_.view(tape_.nodes_[a].key) < tape_.view(tape_.nodes_[b].key);
        };
        std::sort(first, members_.end(), by_key);
        const auto same_key = [this](std::uint32_t a, std::uint32_t b) {
            return tape_.view(tape_.nodes_[a].key) == tape_.view(tape_.nodes_[b].key);
        };
        if (std::adjacent_find(first, members_.end(), same_key) != members_.end()) return false;
        auto& node = tape_.nodes_[index];
        node.size = static_cast<std::uint32_t>(members_.end() - first);
        node.members = static_cast<std::uint32_t>(tape_.order_.size());
        node.end = static_cast<std::uint32_t>(tape_.nodes_.size());
        tape_.order_.insert(tape_.order_.end(), first, members_.end());
        members_.erase(first, members_.end());
        return true;
    }

    bool array(JsonTape::Span key, int depth) {
        if (depth >= max_depth_) return false;
        ++at_;
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        add(key, Kind::array);
        std::uint32_t count = 0;
        skip_space();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            tape_.nodes_[index].end = static_cast<std::uint32_t>(tape_.nodes_.size());
            return true;
        }
        for (;;) {
            if (!value({}, depth + 1)) return false;
            ++count;
            skip_space();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                auto& node = tape_.nodes_[index];
                node.size = count;
                node.end = static_cast<std::uint32_t>(tape_.nodes_.size());
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }

    /// A string of printable ASCII with the one-letter escapes; `at_` is on the opening quote. Without
    /// escapes the span is of the text itself.
    bool string(JsonTape::Span& out) {
        const char* run = ++at_;
        while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
               static_cast<unsigned char>(*at_) < 0x80)
            ++at_;
        if (at_ == end_) return false;
        if (*at_ == '"') {
            out = {static_cast<std::uint32_t>(run - tape_.text_.data()), static_cast<std::uint32_t>(at_ - run)};
            ++at_;
            return true;
        }
        std::string& decoded = tape_.decoded_;
        const std::size_t start = decoded.size();
        for (;;) {
            decoded.append(run, at_);
            if (*at_ == '"') {
                ++at_;
                if (decoded.size() >= JsonTape::decoded_bit) return false;
                out = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(decoded.size() - start) | JsonTape::decoded_bit};
                return true;
            }
            if (*at_ != '\\' || end_ - at_ < 2) return false;
            char c = 0;
            switch (at_[1]) {
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                case '/': c = '/'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                default: return false;  // \u and anything else
            }
            decoded += c;
            at_ += 2;
            run = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            if (at_ == end_) return false;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    /// The decimal DIGITS.FRACTION times ten to `exponent` when a double holds the digits and the
    /// power of ten exactly: then one multiplication or division rounds as a full reader would.
    /// False for every other number (more than 15 digits, a power beyond 10^22).
    static bool exact_decimal(std::string_view whole, std::string_view fraction, long exponent, double& out) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (whole.size() + fraction.size() > 15) return false;
        std::int64_t mantissa = 0;
        for (const char d : whole) mantissa = mantissa * 10 + (d - '0');
        for (const char d : fraction) mantissa = mantissa * 10 + (d - '0');
        const long power = exponent - static_cast<long>(fraction.size());
        if (power < -22 || power > 22) return false;
        const auto m = static_cast<double>(mantissa);
        out = power < 0 ? m / powers[-power] : m * powers[power];
        return true;
    }

    /// JSON's number grammar; integers of up to 18 digits are exact, the rest goes to the full reader.
    bool number(JsonTape::Span key) {
        const char* first = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !digit(*at_)) return false;
        const char* digits = at_;
        if (*at_ == '0')
            ++at_;
        else
            while (at_ != end_ && digit(*at_)) ++at_;
        const std::string_view whole(digits, static_cast<std::size_t>(at_ - digits));
        std::string_view fraction;
        long exponent = 0;
        bool integral = true;
        bool exponent_fits = true;
        if (at_ != end_ && *at_ == '.') {
            integral = false;
            ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            const char* fraction_first = at_;
            while (at_ != end_ && digit(*at_)) ++at_;
            fraction = {fraction_first, static_cast<std::size_t>(at_ - fraction_first)};
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            const bool down = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            const char* exponent_first = at_;
            for (; at_ != end_ && digit(*at_); ++at_)
                if (at_ - exponent_first < 5) exponent = exponent * 10 + (*at_ - '0');
            exponent_fits = at_ - exponent_first <= 5;
            if (down) exponent = -exponent;
        }
        if (integral) {
            if (at_ - digits > 18) return false;
            std::int64_t v = 0;
            for (const char* d = digits; d != at_; ++d) v = v * 10 + (*d - '0');
            if (negative)
                add(key, Kind::integer).integer = -v;
            else
                add(key, Kind::unsigned_integer).unsigned_integer = static_cast<std::uint64_t>(v);
            return true;
        }
        double v = 0;
        if (exponent_fits && exact_decimal(whole, fraction, exponent, v)) {
            add(key, Kind::floating).floating = negative ? -v : v;
            return true;
        }
        const auto [end, ec] = std::from_chars(first, at_, v);
        if (ec != std::errc() || end != at_ || !std::isfinite(v)) return false;
        add(key, Kind::floating).floating = v;
        return true;
    }
};

/// Copies a JSON tree into a tape; its texts all go to the decoded buffer.
class TapeConverter {
public:
    explicit TapeConverter(JsonTape& tape) : tape_(tape) {}

    void value(const json& j, JsonTape::Span key) {
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        auto& node = tape_.nodes_.emplace_back();
        node.key = key;
        switch (j.type()) {
            case json::value_t::boolean:
                node.kind = Kind::boolean;
                node.boolean = j.get<bool>();
                break;
            case json::value_t::number_integer:
                node.kind = Kind::integer;
                node.integer = j.get<std::int64_t>();
                break;
            case json::value_t::number_unsigned:
                node.kind = Kind::unsigned_integer;
                node.unsigned_integer = j.get<std::uint64_t>();
                break;
            case json::value_t::number_float:
                node.kind = Kind::floating;
                node.floating = j.get<double>();
                break;
            case json::value_t::string:
                node.kind = Kind::string;
                node.string = text(j.get_ref<const std::string&>());
                break;
            case json::value_t::array: {
                node.kind = Kind::array;
                node.size = static_cast<std::uint32_t>(j.size());
                for (const json& element : j) value(element, {});
                break;
            }
            case json::value_t::object: {
                node.kind = Kind::object;
                node.size = static_cast<std::uint32_t>(j.size());
                std::vector<std::uint32_t> members;
                members.reserve(j.size());
                for (const auto& [k, v] : j.items()) {  // already in key order
                    members.push_back(static_cast<std::uint32_t>(tape_.nodes_.size()));
                    value(v, text(k));
                }
                tape_.nodes_[index].members = static_cast<std::uint32_t>(tape_.order_.size());
                tape_.order_.insert(tape_.order_.end(), members.begin(), members.end());
                break;
            }
            default: node.kind = Kind::null; break;
        }
        tape_.nodes_[index].end = static_cast<std::uint32_t>(tape_.nodes_.size());
    }

private:
    JsonTape& tape_;

    JsonTape::Span text(std::string_view s) {
        const auto at = static_cast<std::uint32_t>(tape_.decoded_.size());
        tape_.decoded_ += s;
        return {at, static_cast<std::uint32_t>(s.size()) | JsonTape::decoded_bit};
    }
};

std::optional<JsonTape> JsonTape::read(std::string& text, int max_depth) {
    JsonTape tape;
    tape.text_ = std::move(text);
    if (TapeReader(tape, max_depth).read()) return tape;
    text = std::move(tape.text_);
    return std::nullopt;
}

JsonTape JsonTape::from_json(const json& document) {
    JsonTape tape;
    TapeConverter(tape).value(document, {});
    return tape;
}

JsonValue JsonValue::element(std::size_t i) const {
    JsonValue e = first_child();
    while (i-- > 0) e = e.next_sibling();
    return e;
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    if (!is_object()) return std::nullopt;
    const auto& node = tape_->nodes_[index_];
    const auto first = tape_->order_.begin() + node.members;
    const auto last = first + node.size;
    const auto it = std::lower_bound(first, last, key, [this](std::uint32_t m, std::string_view k) {
        return tape_->view(tape_->nodes_[m].key) < k;
    });
    if (it == last || tape_->view(tape_->nodes_[*it].key) != key) return std::nullopt;
    return JsonValue{tape_, *it};
}

json JsonValue::to_json() const {
    const auto& node = tape_->nodes_[index_];
    switch (node.kind) {
        case Kind::null: return json::value_t::null;
        case Kind::boolean: return node.boolean;
        case Kind::integer: return node.integer;
        case Kind::unsigned_integer: return node.unsigned_integer;
        case Kind::floating: return node.floating;
        case Kind::string: return std::string(tape_->view(node.string));
        case Kind::array: {
            json out = json::array();
            auto& elements = out.get_ref<json::array_t&>();
            elements.reserve(node.size);
            JsonValue e = first_child();
            for (std::uint32_t i = 0; i < node.size; ++i, e = e.next_sibling()) elements.push_back(e.to_json());
            return out;
        }
        case Kind::object: {
            json out = json::object();
            auto& members = out.get_ref<json::object_t&>();
            for (std::uint32_t i = 0; i < node.size; ++i) members.emplace_hint(members.end(), std::string(key(i)), member(i).to_json());
            return out;
        }
    }
    return json::value_t::null;
}

}  // namespace engine
