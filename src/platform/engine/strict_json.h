#pragma once
// The one place where game data files (scenes, prefabs, tables, resources, route files, profiles)
// are turned from text into JSON values. Reading is strict, and every check happens here while the
// text is read, before any loader walks the data:
//   - nesting deeper than `max_depth` arrays/objects is refused when the limit is crossed, so no
//     loader (nor an error message that prints a value) ever recurses through a hostile document;
//   - a key that appears twice in one object is refused (no "last one wins");
//   - a number that does not fit a double (1e999, -1e999) is refused;
//   - malformed JSON and invalid UTF-8 are refused.
// Every refusal is a StrictJsonError whose message reads "SOURCE:LINE:COLUMN: at FIELD: WHAT",
// FIELD being the path of the value being read (objects[3] 'Main Camera'.position[0]); an object's
// "name" or "id", when already read, labels it in the path.
// Range checks that depend on what a field means (an int field, an index) belong to the loaders.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/json_tape.h"

namespace engine {

/// A data file refused by the strict reader; what() is the whole message, the parts are kept.
class StrictJsonError : public std::runtime_error {
public:
    StrictJsonError(const std::string& message, std::size_t line, std::size_t column, std::string field)
        : std::runtime_error(message), line(line), column(column), field(std::move(field)) {}
    std::size_t line;    // 1-based; 0 when the file could not be read at all
    std::size_t column;  // 1-based
    std::string field;   // path of the value being read, empty at the top level
};

namespace strict_json {

/// Deepest nesting of arrays and objects accepted (the top-level value is depth 1).
inline constexpr int max_depth = 128;

/// Parses `text`; `source` names it in messages (usually the file path). Throws StrictJsonError.
[[nodiscard]] nlohmann::json parse(std::string_view text, std::string_view source);

/// Reads and parses a file; a missing file, a folder or an unreadable file is a StrictJsonError too.
[[nodiscard]] nlohmann::json read_file(const std::filesystem::path& file);

/// Parses `text` into a tape, with the same checks and messages as parse(). Throws StrictJsonError.
[[nodiscard]] JsonTape read_tape(std::string text, std::string_view source);

/// Reads and parses a file into a tape, as read_file() does into a tree.
[[nodiscard]] JsonTape read_file_tape(const std::filesystem::path& file);

/// The whole file as text; throws StrictJsonError when it is missing, a folder or unreadable.
[[nodiscard]] std::string read_text(const std::filesystem::path& file);

}  // namespace strict_json
}  // namespace engine
