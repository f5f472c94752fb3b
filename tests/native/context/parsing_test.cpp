// The three texts the configuration parses: version, address, window pattern.
#include <gtest/gtest.h>

#include "context/semantic_version.hpp"
#include "context/url.hpp"
#include "context/window_pattern.hpp"

using namespace velmora::context;

// A valid version must print back exactly as given, so text() keeps the pre-release and build
// parts verbatim.
TEST(SemanticVersion, AcceptsOnlyWellFormedVersions) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Among the refused forms are a leading zero in a numeric part ("01", "-01"), an empty part
    // after "-" or "+", a fourth number, a "v" prefix, a leading blank and a number too large to
    // hold.
    for (auto [text, valid] : {Case{"1.2.2", true}, Case{"0.0.0", true}, Case{"10.20.30-rc.1+build.5", true},
                               Case{"1.0.0-alpha-1", true}, Case{"1.2", false}, Case{"1.2.2.1", false},
                               Case{"01.2.2", false}, Case{"1.2.x", false}, Case{"", false}, Case{"v1.2.2", false},
                               Case{"1.2.2-", false}, Case{"1.2.2-01", false}, Case{"1.2.2+", false},
                               Case{"1.2.99999999999999999999", false}, Case{" 1.2.2", false}}) {
        auto v = parse_semantic_version(text);
        EXPECT_EQ(v.ok(), valid) << text;
        if (v.ok()) {
            EXPECT_EQ(v->text(), text);
        }
    }
    auto v = parse_semantic_version("1.2.2");
    ASSERT_TRUE(v);
    // After parsing, the three numeric parts are split out as integers.
    EXPECT_EQ(v->major, 1u);
    EXPECT_EQ(v->minor, 2u);
    EXPECT_EQ(v->patch, 2u);
}

// Refused forms include: no scheme, an empty host (even with a port), a port above 65535 or left
// empty after ":", a scheme starting with a digit, user info, a blank in the host, and the empty
// text.
TEST(Url, AcceptsAbsoluteAddressesOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (auto [text, valid] : {Case{"http://localhost:1420", true}, Case{"https://updates.velmora.uz/admin/latest.json", true},
                               Case{"http://[::1]:8000/", true}, Case{"http://127.0.0.1", true},
                               Case{"localhost:1420", false}, Case{"http://", false}, Case{"http://:80", false},
                               Case{"http://host:99999", false}, Case{"http://host:", false}, Case{"1http://x", false},
                               Case{"http://user@host", false}, Case{"http://ho st", false}, Case{"", false}}) {
        EXPECT_EQ(parse_url(text).ok(), valid) << text;
    }
    // "HTTPS" reads as "https", so the scheme is lowered. The port is split off the host, and the
    // path keeps its leading slash.
    auto u = parse_url("HTTPS://updates.velmora.uz:8443/admin/latest.json");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "updates.velmora.uz");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(u->path, "/admin/latest.json");
}

// A pattern matches the whole label, case-sensitively. "*" also matches the empty label and "?"
// takes exactly one character. "[...]" is a class, which "!" negates, and a backslash makes the
// next character literal.
TEST(WindowPattern, CompilesGlobsAndMatchesWholeLabels) {
    struct Case {
        const char* pattern;
        const char* label;
        bool matches;
    };
    for (auto [pattern, label, matches] :
         {Case{"main", "main", true}, Case{"main", "main2", false}, Case{"main", "Main", false}, Case{"main", "", false},
          Case{"*", "anything", true}, Case{"*", "", true}, Case{"ma?n", "main", true}, Case{"m*n", "mn", true},
          Case{"m*n", "main-window", false}, Case{"win-[0-9]", "win-7", true}, Case{"win-[!0-9]", "win-7", false},
          Case{"a\\*", "a*", true}, Case{"a\\*", "ab", false}}) {
        auto compiled = WindowPattern::compile(pattern);
        ASSERT_TRUE(compiled) << pattern;
        EXPECT_EQ(compiled->matches(label), matches) << pattern << " ~ " << label;
    }
    // Compiling fails on an unclosed class, a trailing backslash, a reversed range and an empty
    // class.
    for (const char* broken : {"[main", "main\\", "[z-a]", "[]"}) EXPECT_FALSE(WindowPattern::compile(broken)) << broken;
}
