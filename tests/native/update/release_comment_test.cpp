// The signed trusted comment against the release on offer and the running version.
#include "update/release_comment.hpp"

#include <gtest/gtest.h>

#include <vector>

using velmora::update::check_release_comment;

// A comment is accepted only when it equals, byte for byte, the program name, the offered version
// and the platform joined by single spaces, and only when the offered version is newer than the
// running one. A changed letter case, a trailing space, a missing platform or a shortened version
// each fail the name match.
TEST(ReleaseComment, MustNameExactlyTheOfferedNewerReleaseForThisPlatform) {
    const auto running = velmora::context::parse_semantic_version("1.2.2").value();
    struct Case {
        const char* comment;
        const char* offered;
        std::string error;  // "" when accepted
    };
    // The name match is checked first: a comment naming 1.0.0 with 9.9.9 offered gets the mismatch
    // error, not the version error. 1.2.2+build.7 is not newer than 1.2.2, so build metadata does
    // not count. "x" gets the not-newer message rather than a parse error.
    const std::vector<Case> cases = {
        {"velmora 1.3.0 linux-x86_64", "1.3.0", ""},
        {"velmora 1.2.3-rc.1 linux-x86_64", "1.2.3-rc.1", ""},
        // A genuine older release offered as newer: the roll-back.
        {"velmora 1.0.0 linux-x86_64", "9.9.9",
         R"(The update is signed as "velmora 1.0.0 linux-x86_64", not as the offered release "velmora 9.9.9 linux-x86_64")"},
        // A genuine release for another platform, or signed before releases named theirs.
        {"velmora 1.3.0 windows-x86_64", "1.3.0",
         R"(The update is signed as "velmora 1.3.0 windows-x86_64", not as the offered release "velmora 1.3.0 linux-x86_64")"},
        {"velmora 1.3.0", "1.3.0", R"(The update is signed as "velmora 1.3.0", not as the offered release "velmora 1.3.0 linux-x86_64")"},
        {"velmora 1.3.0 linux-x86_64 ", "1.3.0",
         R"(The update is signed as "velmora 1.3.0 linux-x86_64 ", not as the offered release "velmora 1.3.0 linux-x86_64")"},
        {"Velmora 1.3.0 linux-x86_64", "1.3.0",
         R"(The update is signed as "Velmora 1.3.0 linux-x86_64", not as the offered release "velmora 1.3.0 linux-x86_64")"},
        {"timestamp:1736937000\tfile:velmora", "1.3.0",
         "The update is signed as \"timestamp:1736937000\tfile:velmora\", not as the offered release \"velmora 1.3.0 linux-x86_64\""},
        {"velmora 1.3 linux-x86_64", "1.3.0",
         R"(The update is signed as "velmora 1.3 linux-x86_64", not as the offered release "velmora 1.3.0 linux-x86_64")"},
        // Named right, but no newer than what runs.
        {"velmora 1.2.2 linux-x86_64", "1.2.2", "The offered release 1.2.2 is not newer than the running 1.2.2"},
        {"velmora 1.2.2+build.7 linux-x86_64", "1.2.2+build.7", "The offered release 1.2.2+build.7 is not newer than the running 1.2.2"},
        {"velmora 1.0.0 linux-x86_64", "1.0.0", "The offered release 1.0.0 is not newer than the running 1.2.2"},
        {"velmora x linux-x86_64", "x", "The offered release x is not newer than the running 1.2.2"},
    };
    // The result converts to bool, and error() is printed only when an accepted case fails.
    for (const Case& c : cases) {
        const auto checked = check_release_comment(c.comment, c.offered, running, "linux-x86_64");
        if (c.error.empty()) {
            EXPECT_TRUE(checked) << c.comment << ": " << checked.error();
        } else {
            ASSERT_FALSE(checked) << c.comment;
            EXPECT_EQ(checked.error(), c.error) << c.comment;
        }
    }
}
