/*
 * Tests parse_semver on three points: parsed versions order by semantic-version precedence, build
 * metadata after '+' never changes equality, and malformed text is refused with one fixed message
 * that quotes the input.
 */
#include "update/semver.hpp"

#include <gtest/gtest.h>

#include "update/quoted.hpp"

namespace velmora::update {
namespace {

TEST(SemVer, OrdersByPrecedence) {
    // Each pair: the first is older than the second.
    const std::pair<const char*, const char*> older_newer[] = {
        {"1.2.2", "1.2.3"},          {"1.2.9", "1.10.0"},         {"1.9.9", "2.0.0"},
        {"1.3.0-alpha", "1.3.0"},    {"1.3.0-alpha", "1.3.0-alpha.1"}, {"1.3.0-alpha.1", "1.3.0-alpha.beta"},
        {"1.3.0-beta.2", "1.3.0-beta.11"}, {"1.3.0-rc.1", "1.3.0"}, {"1.2.2", "1.3.0-rc.1"},
    };
    for (auto [older, newer] : older_newer) {
        auto a = parse_semver(older), b = parse_semver(newer);
        ASSERT_TRUE(a.ok() && b.ok()) << older << " " << newer;
        // Both EXPECT_LT and EXPECT_GT are checked, so the order holds from either side. For
        // example, 1.2.9 < 1.10.0 shows that the minor part is compared as a number, not as text.
        EXPECT_LT(*a, *b) << older << " < " << newer;
        EXPECT_GT(*b, *a) << newer << " > " << older;
    }
}

TEST(SemVer, IgnoresBuildMetadata) {
    EXPECT_EQ(*parse_semver("1.2.2+build.7"), *parse_semver("1.2.2"));
    EXPECT_EQ(*parse_semver("1.2.2-rc.1+x"), *parse_semver("1.2.2-rc.1"));
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
    // The refused cases include leading zeros in numbers or numeric pre-release parts, empty
    // pre-release or build parts, a 'v' prefix, a leading space and a major part too large to
    // parse.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01",
                             "1.2.3-a..b", "1.2.3+", "1.2.x", " 1.2.3", "99999999999999999999.0.0"}) {
        auto v = parse_semver(text);
        ASSERT_FALSE(v.ok()) << text;
        EXPECT_EQ(v.error(), quoted(text) + " is not a semantic version");
    }
}

}  // namespace
}  // namespace velmora::update
