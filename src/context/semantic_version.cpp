/*
 * Parses and prints semantic versions. The parser first takes the build metadata after the first
 * '+', then the pre-release part after the first '-' of what remains, and only then splits the
 * core on dots into exactly three numbers. This order lets the build part contain '-' and lets the
 * pre-release part contain further '-' signs. Each failure returns a message that names the wrong
 * part.
 */
#include "context/semantic_version.hpp"

#include <charconv>
#include <vector>

namespace velmora::context {
namespace {

bool is_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Empty, non-digit and leading-zero parts are rejected before conversion, so "01" fails but "0"
// passes. from_chars then reports values beyond 64 bits, such as "18446744073709551616", as too
// large.
Result<std::uint64_t> number(std::string_view part, std::string_view what) {
    if (!is_digits(part)) return fail(std::string(what) + " is not a number");
    if (part.size() > 1 && part[0] == '0') return fail(std::string(what) + " has a leading zero");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc{} || end != part.data() + part.size()) return fail(std::string(what) + " is too large");
    return value;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and "" gives a single empty piece, so
// callers can see empty identifiers and wrong counts.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

Result<void> identifiers(std::string_view s, std::string_view what, bool numeric_without_zero) {
    for (std::string_view id : split(s, '.')) {
        if (id.empty()) return fail(std::string(what) + " has an empty identifier");
        if (id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") !=
            std::string_view::npos)
            return fail(std::string(what) + " has a character outside [0-9A-Za-z-]");
        // Only pre-release identifiers forbid leading zeros; build metadata such as "001" is
        // accepted.
        if (numeric_without_zero && is_digits(id) && id.size() > 1 && id[0] == '0')
            return fail(std::string(what) + " has a numeric identifier with a leading zero");
    }
    return {};
}

}  // namespace

std::string SemanticVersion::text() const {
    std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // Parsing "1.2.3-rc.1+b5" and printing it gives the same text back.
    if (!pre.empty()) s += "-" + pre;
    if (!build.empty()) s += "+" + build;
    return s;
}

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion v;
    std::string_view core = text;
    if (const auto plus = core.find('+'); plus != std::string_view::npos) {
        v.build = std::string(core.substr(plus + 1));
        if (auto ok = identifiers(v.build, "build metadata", false); !ok) return fail(ok.error());
        core = core.substr(0, plus);
    }
    if (const auto dash = core.find('-'); dash != std::string_view::npos) {
        v.pre = std::string(core.substr(dash + 1));
        if (auto ok = identifiers(v.pre, "pre-release", true); !ok) return fail(ok.error());
        core = core.substr(0, dash);
    }
    const auto parts = split(core, '.');
    if (parts.size() != 3) return fail("expected MAJOR.MINOR.PATCH");
    auto major = number(parts[0], "major version");
    if (!major) return fail(major.error());
    auto minor = number(parts[1], "minor version");
    if (!minor) return fail(minor.error());
    auto patch = number(parts[2], "patch version");
    if (!patch) return fail(patch.error());
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

}  // namespace velmora::context
