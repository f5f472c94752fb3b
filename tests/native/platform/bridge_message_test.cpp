// Texts a page posts to the bridge → the command and its payload, or the refusal.
#include "platform/bridge_message.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "colliding_keys.hpp"

using nlohmann::ordered_json;
using velmora::platform::BytesPayload;
using velmora::platform::PayloadHashKey;
using velmora::platform::read_bridge_command;
using velmora::platform::with_lone_surrogates_replaced;

namespace {

// Any key of the keyed hash reads the same.
constexpr PayloadHashKey fixed_key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};

// Shadows the library function with a one-argument form bound to fixed_key. Tests that need other
// keys call the qualified function directly.
velmora::platform::Payload read_bridge_payload(std::string_view text) {
    return velmora::platform::read_bridge_payload(text, fixed_key);
}

// `depth` arrays inside one another, with `inner` in the innermost.
std::string nested(std::size_t depth, const std::string& inner = "") {
    // For example, nested(2, "1") gives "[[1]]".
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Sets the text as the value of "args" under command "x". The enclosing message object adds one
// level above args.
std::string with_args(const std::string& args) { return R"({"cmd":"x","args":)" + args + "}"; }

// {"k0":0,"k1":0,…}: the shape that made a keyed insert cost the square of the key count.
std::string many_keys(std::size_t count) {
    std::string object = "{";
    // The comma goes before every key but the first, so many_keys(2) gives {"k0":0,"k1":0}.
    for (std::size_t i = 0; i < count; ++i) object += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return object + "}";
}

// A message of exactly `size` bytes: blanks are JSON's own padding.
std::string padded_to(std::size_t size) {
    std::string text = R"({"cmd":"get_app_version"})";
    // The blanks go right after "{", so the text stays valid JSON at any size. size must be at
    // least the base message's length, since the subtraction is unsigned.
    text.insert(1, size - text.size(), ' ');
    return text;
}

const std::string too_deep = "invalid bridge message: nested deeper than 128 levels";
// 4194304 is 4 << 20, the size bound the cases below use.
const std::string too_long = "invalid bridge message: longer than 4194304 bytes";

}  // namespace

// Size is checked before depth: 8 M levels in 16 MB gives the size error, while 2 M levels within
// the bound gives the depth error. Depth is checked before the message's shape, so a deep value
// under an unread key, or a text cut off mid-way, still gives the depth error rather than the
// generic one.
TEST(BridgeMessage, RefusesWhatIsTooLongOrTooDeepWhereverItIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // "" when read
    };
    // 127 arrays plus the message object make 128 levels, the most that is read. 128 arrays make
    // 129 levels and are refused.
    const std::vector<Case> cases = {
        // The message object is the first level.
        {"127 arrays in args", with_args(nested(127)), ""},
        {"128 arrays in args", with_args(nested(128)), too_deep},
        {"60,000 arrays in args (120 KB)", with_args(nested(60'000)), too_deep},
        {"deep under a key nobody reads", R"({"cmd":"get_app_version","other":)" + nested(200) + "}", too_deep},
        {"objects in objects", [] {
             // Nested objects count toward the depth just as arrays do.
             std::string s;
             for (int i = 0; i < 200; ++i) s += R"({"a":)";
             s += "1";
             for (int i = 0; i < 200; ++i) s += "}";
             return with_args(s);
         }(), too_deep},
        {"deep and cut short", R"({"cmd":"x","args":)" + std::string(100'000, '['), too_deep},
        {"2 M levels within the size bound", with_args(nested(2'000'000)), too_deep},
        {"16 MB, 8 M levels deep", with_args(nested(8'000'000)), too_long},
        {"one byte over the size bound", padded_to((4u << 20) + 1), too_long},
        {"exactly the size bound", padded_to(4u << 20), ""},
        {"1 MB of 100,000 keys", with_args(many_keys(100'000)), ""},
        {"not JSON", "{cmd:x}", "invalid bridge message"},
        {"JSON and more", R"({"cmd":"x"} {})", "invalid bridge message"},
        {"an array", R"(["get_app_version"])", "invalid bridge message"},
        {"a string", R"("get_app_version")", "invalid bridge message"},
        {"no cmd", R"({"args":{}})", "invalid bridge message"},
        {"cmd not a string", R"({"cmd":5})", "invalid bridge message"},
        {"cmd an object", R"({"cmd":{"cmd":"x"}})", "invalid bridge message"},
        {"cmd sent twice, the last not a string", R"({"cmd":"x","cmd":null})", "invalid bridge message"},
        {"empty", "", "invalid bridge message"},
    };
    // An empty expected error means the command must read; otherwise the error text must match
    // exactly.
    for (const Case& c : cases) {
        auto read = read_bridge_command(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(read.ok()) << c.what << ": " << read.error();
        } else {
            ASSERT_FALSE(read.ok()) << c.what;
            EXPECT_EQ(read.error(), c.error) << c.what;
        }
    }
}

TEST(BridgeMessage, ReadsTheCommandAndThenItsPayload) {
    struct Case {
        std::string text;
        std::string command;
        std::string args;  // the payload written back
    };
    // A message with no "args" gives the payload {}. Numbers, strings, booleans, null and empty
    // objects are all written back unchanged.
    const std::vector<Case> cases = {
        // Keys stay in the order the page wrote them.
        {R"({"cmd":"print_receipt","args":{"options":{"text":"A","copies":2},"z":1}})", "print_receipt",
         R"({"options":{"text":"A","copies":2},"z":1})"},
        {R"({"cmd":"get_app_version"})", "get_app_version", "{}"},
        {R"({"args":[1,-2,2.5,"s",true,null,{}],"cmd":"x"})", "x", R"([1,-2,2.5,"s",true,null,{}])"},
        {R"({"cmd":"x","args":7})", "x", "7"},
        // A key sent twice keeps its last value where it first stood, as JSON.parse reads it.
        {R"({"cmd":"x","args":{"a":1,"b":2,"a":{"c":3,"c":4}}})", "x", R"({"a":{"c":4},"b":2})"},
        {R"({"cmd":"x","args":1,"args":2,"cmd":"y"})", "y", "2"},
        // 128 levels in all: what was read can be written again.
        {with_args(nested(127)), "x", nested(127)},
    };
    // The command is read first and the payload second, and the payload is dumped as ordered_json
    // so that key order shows in the comparison.
    for (const Case& c : cases) {
        auto command = read_bridge_command(c.text);
        ASSERT_TRUE(command.ok()) << c.text << ": " << command.error();
        EXPECT_EQ(*command, c.command) << c.text;
        // For duplicate keys, {"a":1,"b":2,"a":…} keeps "a" first with its last value. Likewise, a
        // repeated "cmd" or "args" takes its last value.
        EXPECT_EQ(std::get<ordered_json>(read_bridge_payload(c.text)).dump(), c.args) << c.text;
    }

    // All 100,000 keys must be kept, in the order written, from k0 to k99999.
    const std::string keyed = with_args(many_keys(100'000));
    const auto payload = read_bridge_payload(keyed);
    const auto& keys = std::get<ordered_json>(payload);
    ASSERT_EQ(keys.size(), 100'000u);
    EXPECT_EQ(keys.begin().key(), "k0");
    EXPECT_EQ((--keys.end()).key(), "k99999");
}

// The payload's object is indexed by a keyed hash, so keys that share one std::hash value must
// still each be kept, in order.
TEST(BridgeMessage, KeysThatCollideInTheLibrarysHashAreReadLikeAnyOthers) {
    const std::vector<std::string> keys = velmora::testing::colliding_keys(20'000);
    // The shape itself: one std::hash value for all of them.
    const std::size_t shared = std::hash<std::string_view>{}(keys.front());
    for (const std::string& key : keys) ASSERT_EQ(std::hash<std::string_view>{}(key), shared);
    // Each key twice, the second time with its index: every key once, in first order, last value.
    std::string text = R"({"cmd":"x","args":{)";
    // The first round writes each key with null, and the second with its index. The result must
    // keep each key at its first position with its last value, so key i reads i.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (round || i) text += ',';
            text += ordered_json(keys[i]).dump();
            text += ':';
            text += round ? std::to_string(i) : "null";
        }
    }
    text += "}}";
    // The outcome must be the same whichever of the three hash keys reads the text.
    for (const PayloadHashKey& key : {fixed_key, PayloadHashKey{}, velmora::platform::random_payload_hash_key()}) {
        const auto payload = velmora::platform::read_bridge_payload(text, key);
        const auto& read = std::get<ordered_json>(payload);
        ASSERT_EQ(read.size(), keys.size());
        std::size_t i = 0;
        for (const auto& [name, value] : read.items()) {
            ASSERT_EQ(name, keys[i]);
            ASSERT_EQ(value, i);
            ++i;
        }
    }
}

TEST(BridgeMessage, ALoneSurrogateReadsAsTheReplacementCharacter) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> repaired;  // nothing: left as it is
    };
    const std::vector<Case> cases = {
        {"a lone high surrogate", R"({"cmd":"x","args":"a\ud83d b"})", R"({"cmd":"x","args":"a\ufffd b"})"},
        {"a lone low surrogate", R"({"cmd":"x","args":"\uDE00"})", R"({"cmd":"x","args":"\ufffd"})"},
        {"two highs, then a pair", R"({"cmd":"x","args":"\ud83d\ud83d\ud83d\ude00"})",
         R"({"cmd":"x","args":"\ufffd\ufffd\ud83d\ude00"})"},
        {"a high at the end of the text", R"({"a":"\ud83d)", R"({"a":"\ufffd)"},
        {"in a key", R"({"cmd":"x","args":{"\udc00":1}})", R"({"cmd":"x","args":{"\ufffd":1}})"},
        {"a pair", R"({"cmd":"x","args":"\ud83d\ude00"})", std::nullopt},
        {"an escaped backslash before u", R"({"cmd":"x","args":"\\ud83d"})", std::nullopt},
        {"other escapes", R"({"cmd":"x","args":"\"\n\u0041\t"})", std::nullopt},
        {"outside strings", R"({"cmd":"x","args":[1,2]})", std::nullopt},
    };
    // nullopt means nothing needed replacing. A proper pair, an escaped backslash followed by "u",
    // other escapes and text outside strings are all left alone.
    for (const Case& c : cases) EXPECT_EQ(with_lone_surrogates_replaced(c.text), c.repaired) << c.what;
    // Read as the page's own text shows it.
    const std::string repaired = *with_lone_surrogates_replaced(R"({"cmd":"print_receipt","args":{"options":{"text":"\ud83d!"}}})");
    ASSERT_TRUE(read_bridge_command(repaired).ok());
    // After the repair, the page's broken high surrogate reads as U+FFFD followed by "!".
    EXPECT_EQ(std::get<ordered_json>(read_bridge_payload(repaired))["options"]["text"], "\uFFFD!");
}

TEST(BridgeMessage, ReadsABytesPayloadOverArguments) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {
             // A "bytes" array wins over "args" in either order. Elements that are not integers
             // from 0 to 255 ("x", -1, 256, [7,8], {}) become 0, so the length is kept.
             Case{R"({"cmd":"print_receipt","bytes":[1,255,"x",-1,256,[7,8],{}]})", {1, 255, 0, 0, 0, 0, 0}},
             Case{R"({"cmd":"x","args":{"a":1},"bytes":[]})", {}},
             Case{R"({"cmd":"x","bytes":[9],"args":{}})", {9}},
         }) {
        ASSERT_TRUE(read_bridge_command(c.text).ok()) << c.text;
        const auto payload = read_bridge_payload(c.text);
        ASSERT_TRUE(std::holds_alternative<BytesPayload>(payload)) << c.text;
        EXPECT_EQ(std::get<BytesPayload>(payload).bytes, c.bytes) << c.text;
    }
    // "bytes" that is no array leaves the arguments.
    const auto args = read_bridge_payload(R"({"cmd":"x","bytes":{"0":1},"args":{"a":1}})");
    // A "bytes" value that is not an array is ignored, and "args" is read instead.
    EXPECT_EQ(std::get<ordered_json>(args), ordered_json::parse(R"({"a":1})"));
}
