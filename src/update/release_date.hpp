#pragma once
// A release's publication time: read from RFC 3339, written in the form the page receives
// (2025-01-15 10:30:00.0 +00:00:00). The time stays in the offset it was published with.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmora::update {

struct ReleaseDate {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::uint32_t nanosecond = 0;
    int offset_seconds = 0;  // east of UTC
};

Result<ReleaseDate> parse_rfc3339(std::string_view text);
std::string format_release_date(const ReleaseDate& date);

}  // namespace velmora::update
