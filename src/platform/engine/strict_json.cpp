#include "platform/engine/strict_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

/// Walks the text for the parser and leaves the position reached in `reached`, so that a refusal
/// raised from a callback can say where it is.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    const char** reached;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        *reached = ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

std::string shortened(std::string_view text, std::size_t limit = 60) {
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

/// Builds the value like the library's own reader, refusing what the header lists.
class StrictBuilder {
public:
    // Made from the kind, not json{}: the library's noexcept null constructor reaches a throw of its own.
    json root = json::value_t::null;
    std::string refusal;         // empty while all is well
    std::size_t token_back = 0;  // how far the refused token starts before the last character read

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return put(v); }
    bool string(json::string_t& v) {
        if (!stack_.empty() && stack_.back().value->is_object()) {
            Frame& f = stack_.back();
            if (f.key == "name" || (f.key == "id" && f.label.empty())) f.label = shortened(v, 40);
        }
        return put(std::move(v));
    }
    bool binary(json::binary_t& v) { return put(std::move(v)); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        Frame& f = stack_.back();
        f.key = k;
        f.has_key = true;
        // One lookup both refuses a repeated key and makes the member its value goes into.
        auto [member, added] = f.value->get_ref<json::object_t&>().try_emplace(k);
        if (!added) return refuse("the key '" + shortened(k) + "' appears twice in one object");
        f.member = &member->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string& last_token, const json::exception& e) {
        if (e.id == 406) {
            token_back = last_token.size();
            return refuse("the number " + shortened(last_token) + " does not fit");
        }
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (auto column = what.find("column "); column != std::string::npos)
            if (auto colon = what.find(": ", column); colon != std::string::npos) what = what.substr(colon + 2);
        return refuse("malformed JSON: " + what);
    }

    /// Where the value being read sits: objects[3] 'Main Camera'.position[0].
    [[nodiscard]] std::string field() const {
        std::string out;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            const bool innermost = i + 1 == stack_.size();
            if (f.value->is_array()) {
                out += "[" + std::to_string(innermost ? f.count : f.count - 1) + "]";
            } else {
                if (!f.has_key) break;
                if (!out.empty()) out += ".";
                out += shortened(f.key);
            }
            if (!innermost && !stack_[i + 1].label.empty()) out += " '" + stack_[i + 1].label + "'";
        }
        return out;
    }

private:
    struct Frame {
        json* value;
        std::string key;         // objects: the key of the value being read
        json* member = nullptr;  // objects: where that value goes
        bool has_key = false;
        std::size_t count = 0;  // arrays: elements read so far
        std::string label;      // the object's "name" (or "id" until a name is read)
    };
    std::vector<Frame> stack_;

    bool refuse(std::string what) {
        refusal = std::move(what);
        return false;
    }

    template <class V>
    json* slot(V&& v) {
        if (stack_.empty()) {
            root = json(std::forward<V>(v));
            return &root;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            f.value->emplace_back(std::forward<V>(v));
            ++f.count;
            return &f.value->back();
        }
        json& target = *f.member;
        target = json(std::forward<V>(v));
        return &target;
    }

    template <class V>
    bool put(V&& v) {
        slot(std::forward<V>(v));
        value_done();
        return true;
    }

    // Past a member's value, a fault belongs to the object, not to that member any more.
    void value_done() {
        if (!stack_.empty()) stack_.back().has_key = false;
    }

    bool open(json::value_t kind) {
        if (static_cast<int>(stack_.size()) >= strict_json::max_depth)
            return refuse("nesting deeper than " + std::to_string(strict_json::max_depth) + " levels");
        stack_.push_back({slot(kind), {}, nullptr, false, 0, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        value_done();
        return true;
    }
};

[[noreturn]] void fail_file(const std::filesystem::path& file, const std::string& what) {
    throw StrictJsonError(file.string() + ": " + what, 0, 0, {});
}

}  // namespace

namespace strict_json {

namespace {

/// The full reader: every document the format allows, every refusal with its place and field.
json parse_fully(std::string_view text, std::string_view source) {
    StrictBuilder builder;
    const char* reached = text.data();
    const CountingIterator first{text.data(), &reached};
    const CountingIterator last{text.data() + text.size(), &reached};
    if (json::sax_parse(first, last, &builder, json::input_format_t::json, true, false)) return std::move(builder.root);

    // The refused character is the last one read.
    const auto last_read = static_cast<std::ptrdiff_t>(reached - text.data()) - 1;
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(last_read - static_cast<std::ptrdiff_t>(builder.token_back), 0));
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const auto line_start = before.rfind('\n');
    const std::size_t column = 1 + (line_start == std::string_view::npos ? offset : offset - line_start - 1);
    const std::string field = builder.field();
    std::string message = std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    if (!field.empty()) message += "at " + field + ": ";
    message += builder.refusal.empty() ? "malformed JSON" : builder.refusal;
    throw StrictJsonError(message, line, column, field);
}

}  // namespace

json parse(std::string_view text, std::string_view source) {
    std::string copy(text);
    if (auto quick = JsonTape::read(copy, max_depth)) return quick->root().to_json();
    return parse_fully(text, source);
}

JsonTape read_tape(std::string text, std::string_view source) {
    if (auto quick = JsonTape::read(text, max_depth)) return std::move(*quick);
    return JsonTape::from_json(parse_fully(text, source));
}

JsonTape read_file_tape(const std::filesystem::path& file) { return read_tape(read_text(file), file.string()); }

std::string read_text(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) fail_file(file, "cannot be read (no such file)");
    if (std::filesystem::is_directory(status)) fail_file(file, "is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) fail_file(file, "is not a regular file");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) fail_file(file, "cannot be read");
    // One read of the size found; a file that grew meanwhile is read to its end.
    const auto size = static_cast<std::streamoff>(in.tellg());
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) fail_file(file, "cannot be read");
    if (in.good() && in.peek() != std::char_traits<char>::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += std::move(rest).str();
    }
    if (in.bad()) fail_file(file, "cannot be read");
    return text;
}

json read_file(const std::filesystem::path& file) { return parse(read_text(file), file.string()); }

}  // namespace strict_json
}  // namespace engine
