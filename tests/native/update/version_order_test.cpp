/*
 * Tests compare_versions on context::SemanticVersion values. It covers the same precedence pairs
 * as the parser tests, plus a shorter pre-release ranking below a longer one with the same start,
 * and equality whatever the build metadata.
 */
#include "update/version_order.hpp"

#include <gtest/gtest.h>

namespace velmora::update {
namespace {

// Records a test failure on bad input but returns a default-constructed version, so the comparison
// still runs.
context::SemanticVersion v(const char* text) {
    auto parsed = context::parse_semantic_version(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : context::SemanticVersion{};
}

TEST(VersionOrder, OrdersByPrecedence) {
    // Each pair: the first is older than the second.
    const std::pair<const char*, const char*> older_newer[] = {
        {"1.2.2", "1.2.3"},
        {"1.2.9", "1.10.0"},
        {"1.9.9", "2.0.0"},
        {"1.3.0-alpha", "1.3.0"},
        {"1.3.0-alpha", "1.3.0-alpha.1"},
        {"1.3.0-alpha.1", "1.3.0-alpha.beta"},
        {"1.3.0-beta.2", "1.3.0-beta.11"},
        {"1.3.0-beta", "1.3.0-beta.2"},
        {"1.3.0-rc.1", "1.3.0"},
        {"1.2.2", "1.3.0-rc.1"},
    };
    for (auto [older, newer] : older_newer) {
        EXPECT_EQ(compare_versions(v(older), v(newer)), std::strong_ordering::less) << older << " < " << newer;
        EXPECT_EQ(compare_versions(v(newer), v(older)), std::strong_ordering::greater) << newer << " > " << older;
    }
}

TEST(VersionOrder, IgnoresBuildMetadata) {
    EXPECT_EQ(compare_versions(v("1.2.2+build.7"), v("1.2.2")), std::strong_ordering::equal);
    // Differing build metadata on both sides still compares equal.
    EXPECT_EQ(compare_versions(v("1.2.2-rc.1+x"), v("1.2.2-rc.1+y")), std::strong_ordering::equal);
}

}  // namespace
}  // namespace velmora::update
