#pragma once
// A JSON document held in flat arrays: every value one fixed-size node in document order, every
// text a span of one of two buffers. Reading it takes a handful of allocations and freeing it as
// many, where a tree of JSON values takes one or more per value: a level scene holds hundreds of
// thousands of them. The strict reader (strict_json.h) decides what text may become a tape.
//
// An object's members are walked and looked up in key order, as in nlohmann::json, so that the
// loaders meet fields (and report the first fault) in the same order whichever form they read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonTape;

/// One value of a tape; good while the tape lives where it was when the value was taken.
class JsonValue {
public:
    enum class Kind : std::uint8_t { null, boolean, integer, unsigned_integer, floating, string, array, object };

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool is_null() const { return kind() == Kind::null; }
    [[nodiscard]] bool is_boolean() const { return kind() == Kind::boolean; }
    [[nodiscard]] bool is_number() const;
    [[nodiscard]] bool is_string() const { return kind() == Kind::string; }
    [[nodiscard]] bool is_array() const { return kind() == Kind::array; }
    [[nodiscard]] bool is_object() const { return kind() == Kind::object; }

    /// The boolean; false for any other kind.
    [[nodiscard]] bool boolean() const;
    /// Any number as a double; 0 for other kinds.
    [[nodiscard]] double number() const;
    /// The text of a string; empty for other kinds.
    [[nodiscard]] std::string_view text() const;
    /// Elements of an array or members of an object; 0 for other kinds.
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }

    /// Element `i` of an array (walks the elements before it); requires i < size().
    [[nodiscard]] JsonValue element(std::size_t i) const;
    /// The first element of an array or member value of an object, when there is one.
    [[nodiscard]] JsonValue first_child() const;
    /// The value after this one in its array or object (document order).
    [[nodiscard]] JsonValue next_sibling() const;

    /// Member `i` of an object in key order; requires i < size().
    [[nodiscard]] std::string_view key(std::size_t i) const;
    [[nodiscard]] JsonValue member(std::size_t i) const;
    /// The member named `key` of an object, when there is one.
    [[nodiscard]] std::optional<JsonValue> find(std::string_view key) const;

    /// The same value as a JSON tree (for the readers that take one, and for messages).
    [[nodiscard]] nlohmann::json to_json() const;

private:
    friend class JsonTape;
    JsonValue(const JsonTape* tape, std::uint32_t index) : tape_(tape), index_(index) {}
    const JsonTape* tape_;
    std::uint32_t index_;
};

/// A whole document; copyable and movable (values taken before a move belong to the old place).
class JsonTape {
public:
    /// Reads plain, well-formed data: ASCII text with the one-letter escapes, integers of up to 18
    /// digits, finite numbers, nesting up to `max_depth`, no key twice in one object. Anything
    /// else gives std::nullopt, and the full reader decides (with its exact messages). The tape
    /// takes the text when it is made; otherwise `text` is left as it was.
    [[nodiscard]] static std::optional<JsonTape> read(std::string& text, int max_depth);
    /// As read(), the text from byte `split` on read meanwhile on a second thread, and taken when it
    /// proves to start an array element; 0 reads on one thread. The tape is the same either way.
    /// (read() guesses the split of a large document, and reads on alone when no core is free to
    /// begin the second thread by the time the first one gets there.)
    [[nodiscard]] static std::optional<JsonTape> read_split(std::string& text, int max_depth, std::size_t split);
    /// The same document as a tape.
    [[nodiscard]] static JsonTape from_json(const nlohmann::json& document);

    /// True for a tape made by neither (a default one).
    [[nodiscard]] bool empty() const { return nodes_.empty(); }
    /// The top-level value; requires !empty().
    [[nodiscard]] JsonValue root() const { return {this, 0}; }

    /// The same text, nodes, member order and spans: the same document read the same way.
    [[nodiscard]] bool operator==(const JsonTape& other) const;

private:
    friend class JsonValue;
    friend class TapeReader;
    friend class TapeConverter;

    struct Span {
        std::uint32_t at;
        std::uint32_t length;  // the top bit set: a span of decoded_, else of text_
    };
    struct Node {
        JsonValue::Kind kind = JsonValue::Kind::null;
        bool boolean = false;
        std::uint32_t size = 0;  // elements or members
        std::uint32_t extent = 1;  // nodes taken by this value and everything in it
        Span key{};              // a member of an object: its key
        union {
            std::int64_t integer;
            std::uint64_t unsigned_integer;
            double floating;
            Span string;
            std::uint32_t members;  // an object: where its members, in key order, start in order_
        };
        Node() : integer(0) {}
    };

    static constexpr std::uint32_t decoded_bit = 0x80000000u;

    static std::optional<JsonTape> read_parts(std::string& text, int max_depth, std::size_t split, bool patient);

    [[nodiscard]] std::string_view view(Span s) const {
        const std::string& buffer = (s.length & decoded_bit) != 0 ? decoded_ : text_;
        return {buffer.data() + s.at, s.length & ~decoded_bit};
    }

    std::string text_;                  // the document as read
    std::string decoded_;               // texts with escapes, decoded
    std::vector<Node> nodes_;           // document order
    // Per object, its members in key order, each as its distance from the object's node. Counted
    // from their object, these and the extents hold whichever part of the tape a value lands in.
    std::vector<std::uint32_t> order_;
};

// The accessors are here, not in the source file: a scene's load calls them a million times.

inline JsonValue::Kind JsonValue::kind() const { return tape_->nodes_[index_].kind; }

inline bool JsonValue::is_number() const {
    const Kind k = kind();
    return k == Kind::integer || k == Kind::unsigned_integer || k == Kind::floating;
}

inline bool JsonValue::boolean() const { return kind() == Kind::boolean && tape_->nodes_[index_].boolean; }

inline double JsonValue::number() const {
    const auto& node = tape_->nodes_[index_];
    switch (node.kind) {
        case Kind::integer: return static_cast<double>(node.integer);
        case Kind::unsigned_integer: return static_cast<double>(node.unsigned_integer);
        case Kind::floating: return node.floating;
        default: return 0;
    }
}

inline std::string_view JsonValue::text() const {
    const auto& node = tape_->nodes_[index_];
    return node.kind == Kind::string ? tape_->view(node.string) : std::string_view{};
}

inline std::size_t JsonValue::size() const {
    const auto& node = tape_->nodes_[index_];
    return node.kind == Kind::array || node.kind == Kind::object ? node.size : 0;
}

inline JsonValue JsonValue::first_child() const { return {tape_, index_ + 1}; }

inline JsonValue JsonValue::next_sibling() const { return {tape_, index_ + tape_->nodes_[index_].extent}; }

inline JsonValue JsonValue::member(std::size_t i) const {
    return {tape_, index_ + tape_->order_[tape_->nodes_[index_].members + i]};
}

inline std::string_view JsonValue::key(std::size_t i) const { return tape_->view(tape_->nodes_[member(i).index_].key); }

}  // namespace engine
