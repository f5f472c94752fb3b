// Texts a page posts to the bridge → the command and its payload, or the refusal.
#include "platform/bridge_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::ordered_json;
using velmora::platform::BytesPayload;
using velmora::platform::read_bridge_message;

namespace {

// `depth` arrays inside one another, with `inner` in the innermost.
std::string nested(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string with_args(const std::string& args) { return R"({"cmd":"x","args":)" + args + "}"; }

}  // namespace

TEST(BridgeMessage, RefusesNestingDeeperThanTheLimitWhereverItIs) {
    const std::string too_deep = "invalid bridge message: nested deeper than 128 levels";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // "" when read
    };
    const std::vector<Case> cases = {
        // The message object is the first level.
        {"127 arrays in args", with_args(nested(127)), ""},
        {"128 arrays in args", with_args(nested(128)), too_deep},
        {"60,000 arrays in args (120 KB)", with_args(nested(60'000)), too_deep},
        {"deep under a key nobody reads", R"({"cmd":"get_app_version","other":)" + nested(200) + "}", too_deep},
        {"objects in objects", [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += R"({"a":)";
             s += "1";
             for (int i = 0; i < 200; ++i) s += "}";
             return with_args(s);
         }(), too_deep},
        {"deep and cut short", R"({"cmd":"x","args":)" + std::string(100'000, '['), too_deep},
        {"not JSON", "{cmd:x}", "invalid bridge message"},
        {"an array", R"(["get_app_version"])", "invalid bridge message"},
        {"no cmd", R"({"args":{}})", "invalid bridge message"},
        {"cmd not a string", R"({"cmd":5})", "invalid bridge message"},
    };
    for (const Case& c : cases) {
        auto read = read_bridge_message(c.text);
        if (c.error.empty()) {
            ASSERT_TRUE(read.ok()) << c.what << ": " << read.error();
            // What was read can be written again: nothing in it is deeper than the writer can go.
            EXPECT_EQ(std::get<ordered_json>(read->payload).dump().size(), 2u * 127u) << c.what;
        } else {
            ASSERT_FALSE(read.ok()) << c.what;
            EXPECT_EQ(read.error(), c.error) << c.what;
        }
    }
}

TEST(BridgeMessage, ReadsTheCommandAndItsPayload) {
    auto args = read_bridge_message(R"({"cmd":"print_receipt","args":{"options":{"text":"A","copies":2},"z":1}})");
    ASSERT_TRUE(args.ok());
    EXPECT_EQ(args->command, "print_receipt");
    // Keys stay in the order the page wrote them.
    EXPECT_EQ(std::get<ordered_json>(args->payload).dump(), R"({"options":{"text":"A","copies":2},"z":1})");

    auto none = read_bridge_message(R"({"cmd":"get_app_version"})");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(std::get<ordered_json>(none->payload), ordered_json::object());

    auto bytes = read_bridge_message(R"({"cmd":"print_receipt","bytes":[1,255,"x",-1]})");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(std::get<BytesPayload>(bytes->payload).bytes, (std::vector<std::uint8_t>{1, 255, 0, 0}));
}
