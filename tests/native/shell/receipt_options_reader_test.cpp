// `options` values → ReceiptOptions or the reader's exact text.
#include <gtest/gtest.h>

#include "shell/receipt_options_reader.hpp"

using nlohmann::ordered_json;
using velmora::shell::receipt_options_arg;

// Each case hands one JSON value to receipt_options_arg and checks either the read text and copies
// or the exact error string. Options come either as an object with named fields or as an array of
// text followed by copies.
TEST(ReceiptOptionsReader, ReadsBothFormsOrGivesTheReaderText) {
    struct Case {
        const char* json;
        std::string text;                     // expected text when read
        std::optional<std::uint32_t> copies;  // expected copies when read
        std::string error;                    // expected error, "" when read
    };
    // Copies may be absent or null, both read as nullopt, and otherwise must be an integer from 0
    // to 100. An integer that fits no u32, such as -1 or 4294967296, gets the u32 message, while
    // one that fits but passes 100 gets the "at most 100 copies" message. Floats are refused even
    // when whole, as 2.0 shows. Unknown keys like "extra" are ignored. A one-element array is
    // refused by length, although copies is optional. In ["A","x",2] the bad second element is
    // reported, not the extra third.
    const std::vector<Case> cases = {
        {R"({"text":"A"})", "A", std::nullopt, ""},
        {R"({"text":"A","copies":null})", "A", std::nullopt, ""},
        {R"({"text":"A","copies":2})", "A", 2, ""},
        {R"({"copies":0,"text":"A"})", "A", 0, ""},
        {R"({"text":"A","copies":100})", "A", 100, ""},
        {R"(["A",100])", "A", 100, ""},
        {R"({"text":"","extra":[1]})", "", std::nullopt, ""},
        {R"(["A",2])", "A", 2, ""},
        {R"(["A",null])", "A", std::nullopt, ""},
        {R"({"copies":1})", "", {}, "missing field `text`"},
        {R"({})", "", {}, "missing field `text`"},
        {R"({"text":"A","copies":-1})", "", {}, "invalid value: integer `-1`, expected u32"},
        {R"({"text":"A","copies":4294967296})", "", {}, "invalid value: integer `4294967296`, expected u32"},
        // A count no one asks for on purpose, refused before anything is rendered or sent.
        {R"({"text":"A","copies":101})", "", {}, "invalid value: integer `101`, expected at most 100 copies"},
        {R"({"text":"A","copies":4000000000})", "", {}, "invalid value: integer `4000000000`, expected at most 100 copies"},
        {R"({"text":"A","copies":4294967295})", "", {}, "invalid value: integer `4294967295`, expected at most 100 copies"},
        {R"(["A",101])", "", {}, "invalid value: integer `101`, expected at most 100 copies"},
        {R"({"text":"A","copies":1.5})", "", {}, "invalid type: floating point `1.5`, expected u32"},
        {R"({"text":"A","copies":2.0})", "", {}, "invalid type: floating point `2.0`, expected u32"},
        {R"({"text":"A","copies":"2"})", "", {}, "invalid type: string \"2\", expected u32"},
        {R"({"text":"A","copies":true})", "", {}, "invalid type: boolean `true`, expected u32"},
        {R"({"text":"A","copies":[2]})", "", {}, "invalid type: sequence, expected u32"},
        {R"({"text":5})", "", {}, "invalid type: integer `5`, expected a string"},
        {R"({"text":null})", "", {}, "invalid type: null, expected a string"},
        {R"({"text":{"a":1}})", "", {}, "invalid type: map, expected a string"},
        {R"({"copies":"x","text":5})", "", {}, "invalid type: string \"x\", expected u32"},  // entries in order
        {R"({"text":"A","text2":1,"copies":"q\"\n"})", "", {}, R"(invalid type: string "q\"\n", expected u32)"},
        {R"([])", "", {}, "invalid length 0, expected struct ReceiptOptions with 2 elements"},
        {R"(["A"])", "", {}, "invalid length 1, expected struct ReceiptOptions with 2 elements"},
        {R"([5])", "", {}, "invalid type: integer `5`, expected a string"},
        {R"(["A",1,2])", "", {}, "invalid length 3, expected fewer elements in array"},
        {R"(["A","x",2])", "", {}, "invalid type: string \"x\", expected u32"},
        {R"("A")", "", {}, "invalid type: string \"A\", expected struct ReceiptOptions"},
        {R"(null)", "", {}, "invalid type: null, expected struct ReceiptOptions"},
        {R"(7)", "", {}, "invalid type: integer `7`, expected struct ReceiptOptions"},
        {R"(-0.5)", "", {}, "invalid type: floating point `-0.5`, expected struct ReceiptOptions"},
    };
    for (const Case& c : cases) {
        // Each case's text is parsed first, so the reader receives a JSON value, never raw text.
        // Its result converts to true when read and carries error() otherwise.
        auto read = receipt_options_arg(ordered_json::parse(c.json));
        // An empty expected error marks a case that must read. ASSERT ends the whole test on the
        // first failed read, so read-> is never reached on an error.
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.json << ": " << read.error();
            EXPECT_EQ(read->text, c.text) << c.json;
            EXPECT_EQ(read->copies, c.copies) << c.json;
        } else {
            ASSERT_FALSE(read) << c.json;
            EXPECT_EQ(read.error(), c.error) << c.json;
        }
    }
}
