/*
 * Tests parse_rfc3339 and format_release_date. Accepted dates are written in the page form: the
 * hour has no leading zero, trailing zeros of the fraction are dropped (".0" when there is no
 * fraction), and the offset is shown as signed hours:minutes:seconds. Refused text is quoted in
 * the error.
 */
#include "update/release_date.hpp"

#include <gtest/gtest.h>

#include "update/in_quotes.hpp"

namespace velmora::update {
namespace {

TEST(ReleaseDate, WritesThePageForm) {
    // Lowercase t and z are accepted, fraction digits past nine are cut, and a -00:00 offset is
    // written as +00:00:00.
    const std::pair<const char*, const char*> cases[] = {
        {"2025-01-15T10:30:00Z", "2025-01-15 10:30:00.0 +00:00:00"},
        {"2025-01-15T09:05:07z", "2025-01-15 9:05:07.0 +00:00:00"},
        {"2025-01-15T00:00:00.005Z", "2025-01-15 0:00:00.005 +00:00:00"},
        {"2025-01-15T10:30:00.123456789+05:00", "2025-01-15 10:30:00.123456789 +05:00:00"},
        {"2025-01-15T10:30:00.5000-03:30", "2025-01-15 10:30:00.5 -03:30:00"},
        {"2025-01-15t10:30:00.1234567891Z", "2025-01-15 10:30:00.123456789 +00:00:00"},
        {"0999-12-31T23:59:59-00:00", "0999-12-31 23:59:59.0 +00:00:00"},
        {"2024-02-29T12:00:00Z", "2024-02-29 12:00:00.0 +00:00:00"},
    };
    for (auto [in, out] : cases) {
        auto date = parse_rfc3339(in);
        ASSERT_TRUE(date.ok()) << in;
        EXPECT_EQ(format_release_date(*date), out) << in;
    }
}

TEST(ReleaseDate, RefusesWhatIsNotRfc3339) {
    // Refused cases include a missing offset or time, a leap day in a non-leap year, hour 24,
    // minute 60, an empty fraction, an offset without a colon and a trailing space.
    for (const char* text : {"", "2025-01-15", "2025-01-15T10:30:00", "2025-01-15 10:30:00Z",
                             "2025-1-15T10:30:00Z", "2025-13-01T00:00:00Z", "2025-02-29T00:00:00Z",
                             "2025-01-15T24:00:00Z", "2025-01-15T10:60:00Z", "2025-01-15T10:30:00.Z",
                             "2025-01-15T10:30:00+0500", "2025-01-15T10:30:00Z ", "15.01.2025"}) {
        auto date = parse_rfc3339(text);
        ASSERT_FALSE(date.ok()) << text;
        EXPECT_EQ(date.error(), in_quotes(text) + " is not an RFC 3339 date and time");
    }
}

}  // namespace
}  // namespace velmora::update
