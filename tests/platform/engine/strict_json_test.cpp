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

// A large document's second half is read on a second thread from a guessed element boundary. Wherever
// the guess falls (an element of the outer or of an inner array, inside a text, a number or a key, past
// the end), the tape is the one-thread tape, escapes and member order included, and a refusal in either
// half is still a refusal.
TEST(StrictJson, ASplitReadGivesTheOneThreadTapeWhereverTheSplitFalls) {
    const auto read = [](std::string text, std::size_t split, int max_depth) {
        return engine::JsonTape::read_split(text, max_depth, split);
    };
    for (const std::string& text : std::vector<std::string>{
             "{\"name\": \"L\", \"objects\": [\n{\"id\": \"a\", \"p\": [1, 2.5]},\n{\"z\": {}, \"id\": \"b\"},\n"
             "{\"id\": \"c\\td\", \"k\": [[], [true, null]]},\n{\"id\": \"e\\\"f\", \"b\": -7}], \"render\": {\"fog\": false}}",
             "[[1, 2, 3], [4, [5, 6]], \"x\\ny\", 0.75, -0.0, 12.50]",
         }) {
        const auto whole = read(text, 0, strict_json::max_depth);
        ASSERT_TRUE(whole) << text;
        for (std::size_t split = 1; split <= text.size() + 1; ++split) {
            const auto parted = read(text, split, strict_json::max_depth);
            ASSERT_TRUE(parted) << "split at " << split << " of " << text;
            EXPECT_TRUE(*parted == *whole) << "split at " << split << " of " << text;
        }
    }
    struct Refused {
        std::string text;
        int max_depth;
    };
    for (const Refused& refused : std::vector<Refused>{
             {"[{\"a\": 1},\n{\"a\": 2, \"a\": 3},\n{\"a\": 4}]", strict_json::max_depth},  // a key twice, late
             {"[{\"a\": tru},\n{\"a\": 2},\n{\"a\": 4}]", strict_json::max_depth},           // a fault, early
             {"[1,\n2,\n3] 4", strict_json::max_depth},                                       // text after the end
             {"[1,\n2,\n3", strict_json::max_depth},                                          // no end
             // Nesting past the limit where only the first thread knows how deep the array is.
             {"{\"a\": [[1],\n[2],\n[3, [4]]]}", 4},
             {"{\"a\": [[1],\n[[2]],\n[3]]}", 4},
         }) {
        for (std::size_t split = 0; split <= refused.text.size(); ++split)
            EXPECT_FALSE(read(refused.text, split, refused.max_depth)) << "split at " << split << " of " << refused.text;
    }
    // Just within the limit the split read takes the nested tail.
    const std::string deepest = "{\"a\": [[1],\n[2],\n[3, 4]]}";
    for (std::size_t split = 0; split <= deepest.size(); ++split) EXPECT_TRUE(read(deepest, split, 4)) << split;
}

// A scene-sized file, one record a line, takes the split read by itself; a fault near its end keeps its
// place and field.
TEST(StrictJson, ALargeFileReadsAsOneAndRefusesInItsSecondHalfByPlace) {
    std::string text = "{\"name\": \"Big\", \"objects\": [\n";
    constexpr int records = 6000;
    for (int i = 0; i < records; ++i) {
        text += "{\"id\": \"r" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) + ".5, -1.25, 0.0], \"tag\": \"t\\tx\"}";
        text += i + 1 < records ? ",\n" : "\n";
    }
    text += "]}";
    ASSERT_GT(text.size(), 256u * 1024u);
    std::string copy = text;
    const auto one = engine::JsonTape::read_split(copy, strict_json::max_depth, 0);
    ASSERT_TRUE(one);
    EXPECT_TRUE(strict_json::read_tape(text, "big.json") == *one);

    const std::string bad_record = "{\"id\": \"r5000\",";
    const std::size_t at = text.find(bad_record);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + bad_record.size(), " \"id\": \"again\",");
    try {
        (void)strict_json::read_tape(text, "big.json");
        FAIL() << "accepted a key twice";
    } catch (const StrictJsonError& e) {
        EXPECT_NE(std::string(e.what()).find("big.json:5002:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("at objects[5000] 'r5000'.id: the key 'id' appears twice"), std::string::npos) << e.what();
    }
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
