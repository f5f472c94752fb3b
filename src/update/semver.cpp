/*
 * Parses MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD] into SemVer and orders versions by
 * semantic-version precedence. Parsing checks build metadata first, then pre-release identifiers,
 * then requires exactly three numeric core parts. The comparison orders the core numerically, then
 * the pre-release identifiers one by one.
 */
#include "update/semver.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "update/quoted.hpp"

namespace velmora::update {
namespace {

bool is_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

bool has_leading_zero(std::string_view s) { return s.size() > 1 && s.front() == '0'; }

// Leading zeros ("01") are refused, and from_chars reports values past 2^64 − 1 as out of range,
// which fails.
bool parse_number(std::string_view s, std::uint64_t& out) {
    if (!is_digits(s) || has_leading_zero(s)) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Empty parts are kept, so "1..2" yields an empty middle part that later validation rejects.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
    bool an = is_digits(a), bn = is_digits(b);
    if (an && bn) {
        // This relies on parsing having refused leading zeros, so "9" against "10" compares by
        // length and 9 < 10.
        if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros: longer is larger
        return a.compare(b) <=> 0;
    }
    // A numeric identifier sorts below an alphanumeric one: "1" < "alpha".
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
    if (a.prerelease.empty() != b.prerelease.empty())
        return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    auto n = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (auto c = compare_identifier(a.prerelease[i], b.prerelease[i]); c != 0) return c;
    }
    // When all shared identifiers are equal, the longer list is greater, so 1.0.0-alpha <
    // 1.0.0-alpha.1.
    return a.prerelease.size() <=> b.prerelease.size();
}

Result<SemVer> parse_semver(std::string_view text) {
    auto invalid = [&] { return fail(quoted(text) + " is not a semantic version"); };
    std::string_view rest = text;
    // Build metadata is cut first, so a hyphen inside it, as in "1.0.0+build-5", is not taken as a
    // pre-release.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        for (auto id : split(rest.substr(plus + 1), '.'))
            if (!is_identifier(id)) return invalid();
        rest = rest.substr(0, plus);
    }
    SemVer version;
    // The first hyphen starts the pre-release, and later hyphens stay inside identifiers:
    // "1.0.0-x-y" has the single identifier "x-y".
    if (auto dash = rest.find('-'); dash != std::string_view::npos) {
        for (auto id : split(rest.substr(dash + 1), '.')) {
            if (!is_identifier(id) || (is_digits(id) && has_leading_zero(id))) return invalid();
            version.prerelease.emplace_back(id);
        }
        rest = rest.substr(0, dash);
    }
    auto core = split(rest, '.');
    if (core.size() != 3 || !parse_number(core[0], version.major) || !parse_number(core[1], version.minor) ||
        !parse_number(core[2], version.patch))
        return invalid();
    return version;
}

}  // namespace velmora::update
