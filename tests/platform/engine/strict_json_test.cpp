// The strict reader: each refusal names the source, the line and the field, and the reader never
// recurses or lets a library exception through.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/strict_json.h"

namespace {

using engine::StrictJsonError;
namespace strict_json = engine::strict_json;

struct Refusal {
    std::string text;
    std::string message_part;
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.message_part; }

class StrictJsonRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(StrictJsonRefuses, WithTheSourceTheFieldAndTheFault) {
    try {
        (void)strict_json::parse(GetParam().text, "data/x.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const StrictJsonError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message_part), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("data/x.json:", 0), 0u) << e.what();
    }
}

TEST_P(StrictJsonRefuses, TheSameWayIntoATape) {
    try {
        (void)strict_json::read_tape(GetParam().text, "data/x.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const StrictJsonError& e) {
        try {
            (void)strict_json::parse(GetParam().text, "data/x.json");
        } catch (const StrictJsonError& tree) {
            EXPECT_STREQ(e.what(), tree.what());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StrictJsonRefuses,
    testing::Values(Refusal{R"({"objects": [{"id": "a", "position": [0, 1e999, 0]}]})",
                            "at objects[0] 'a'.position[1]: the number 1e999 does not fit"},
                    Refusal{R"({"scale": -1e999})", "1:11: at scale: the number -1e999 does not fit"},
                    Refusal{"{\"a\": 1,\n \"b\": 2,\n \"a\": 3}", "3:4: at a: the key 'a' appears twice in one object"},
                    Refusal{R"({"objects": [{"name": "Cam", "fields": {"depth": 1, "depth": 2}}]})",
                            "at objects[0] 'Cam'.fields.depth: the key 'depth' appears twice"},
                    Refusal{std::string(129, '[') + std::string(129, ']'), "nesting deeper than 128 levels"},
                    Refusal{std::string(100000, '['), "nesting deeper than 128 levels"},
                    Refusal{R"({"a": tru})", "1:10: at a: malformed JSON: syntax error"}, Refusal{"", "unexpected end of input"},
                    Refusal{"{\"name\": \"\xff\"}", "at name: malformed JSON: syntax error"},
                    Refusal{R"([1, 2] 3)", "expected end of input"}));

TEST(StrictJson, AcceptsNestingUpToTheLimitAndKeepsEveryValue) {
    const std::string deep = std::string(strict_json::max_depth, '[') + std::string(strict_json::max_depth, ']');
    EXPECT_NO_THROW((void)strict_json::parse(deep, "deep"));
    const auto j = strict_json::parse(R"({"a": [1, -2, 3.5, "x", true, null, {"b": {}}], "big": 18446744073709551615})", "ok");
    EXPECT_EQ(j["a"].size(), 7u);
    EXPECT_EQ(j["a"][6]["b"], nlohmann::json::object());
    EXPECT_EQ(j["big"].get<std::uint64_t>(), 18446744073709551615ull);
    // The same key in two different objects is no duplicate.
    EXPECT_NO_THROW((void)strict_json::parse(R"([{"k": 1}, {"k": 2}])", "ok"));
}

// Plain documents take a quicker path than the rest; both must read every value as the library does,
// kind of number included (an unsigned, a signed and a floating value compare equal but are not).
TEST(StrictJson, ReadsEveryAcceptedValueAsTheLibraryDoes) {
    // Escapes beside raw UTF-8 bytes in one text.
    const std::string escapes =
        std::string(R"({"s": "tab\there \"quoted\" \\ \/ \b\f\n\r", "u": "\u00e9 \ud83d\ude80", "raw": ")") + "\xc3\xa9" + R"("})";
    for (const std::string& text : std::vector<std::string>{
             R"({"objects": [{"id": "a", "position": [0, -0, 1.5e2, -3.25, 0.800000011920929], "n": 18446744073709551615}]})",
             escapes,
             R"([true, false, null, [], {}, [[{"k": -9223372036854775807}]], 123456789012345678, 1234567890123456789])",
             " \t\r\n{ \"spaced\" :\n [ 1 , 2 ] }\n",
             "1E-400",
             // Short decimals are read by one exact multiplication or division; the rest in full.
             "[0.1, 0.35, -0.0, 45007.0, 0.74, 123.456e-5, 1e22, 1e23, 9007199254740993.5, 1.7976931348623157e308, 5e-324]",
             "[0.30000001192092896, 3.4028234663852886e38, 1.17549435e-38, 2.5E+3, 7e-22, 123456789012345.6, 0.000000000000000000001]",
         }) {
        const nlohmann::json expected = nlohmann::json::parse(text);
        const nlohmann::json got = strict_json::parse(text, "ok");
        EXPECT_EQ(got, expected) << text;
        // Equal values can still differ in kind; the dump shows the kind of every number.
        EXPECT_EQ(got.dump(), expected.dump()) << text;
        std::vector<std::pair<const nlohmann::json*, const nlohmann::json*>> pending{{&got, &expected}};
        while (!pending.empty()) {
            auto [a, b] = pending.back();
            pending.pop_back();
            ASSERT_EQ(a->type(), b->type()) << text << ": " << b->dump();
            if (a->is_structured())
                for (auto ia = a->begin(), ib = b->begin(); ia != a->end() && ib != b->end(); ++ia, ++ib) pending.push_back({&*ia, &*ib});
        }
    }
}

// A tape holds what the tree holds, whichever reader made it (escapes, \u and 19-digit integers
// take the full one); members are walked and found in key order.
TEST(StrictJson, ATapeHoldsTheSameDocumentInKeyOrder) {
    for (const std::string& text : std::vector<std::string>{
             R"({"b": [1, -2, 3.5, "x", true, null, {}], "a": {"z\"q": "t\tx", "k": []}, "c": 1})",
             R"({"u": "\u00e9", "b": 1234567890123456789, "a": [{"y": 1, "x": 2}]})",
         }) {
        const engine::JsonTape tape = strict_json::read_tape(text, "ok");
        EXPECT_EQ(tape.root().to_json().dump(), strict_json::parse(text, "ok").dump()) << text;
        const engine::JsonValue root = tape.root();
        ASSERT_TRUE(root.is_object());
        EXPECT_EQ(root.key(0), "a");
        EXPECT_EQ(root.key(1), "b");
        EXPECT_FALSE(root.find("missing"));
        ASSERT_TRUE(root.find("b"));
        EXPECT_EQ(root.find("b")->to_json(), strict_json::parse(text, "ok")["b"]);
    }
    const engine::JsonTape tape = strict_json::read_tape(R"({"a": {"z\"q": "t\tx", "k": [7, 8]}})", "ok");
    const engine::JsonValue a = tape.root().member(0);
    EXPECT_EQ(a.key(1), "z\"q");
    EXPECT_EQ(a.member(1).text(), "t\tx");
    EXPECT_EQ(a.find("k")->element(1).number(), 8);
    EXPECT_EQ(a.find("k")->first_child().next_sibling().number(), 8);
}

TEST(StrictJson, AFolderOrAMissingFileIsRefusedByName) {
    const auto dir = std::filesystem::temp_directory_path() / "strict_json_test.json";
    std::filesystem::create_directories(dir);
    EXPECT_THROW(
        try { (void)strict_json::read_file(dir); } catch (const StrictJsonError& e) {
            EXPECT_NE(std::string(e.what()).find("is a folder, not a file"), std::string::npos) << e.what();
            throw;
        },
        StrictJsonError);
    std::filesystem::remove(dir);
    EXPECT_THROW((void)strict_json::read_file(dir), StrictJsonError);
}

}  // namespace
