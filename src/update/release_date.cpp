/*
 * Parses an RFC 3339 timestamp into ReleaseDate by moving one position index through the text with
 * read_digits and expect, then checks the calendar fields once at the end. It also formats a
 * ReleaseDate back to text, keeping the offset as parsed. Parsing rejects anything left after the
 * offset.
 */
#include "update/release_date.hpp"

#include <cstdio>
#include <cstdlib>

#include "update/in_quotes.hpp"

namespace velmora::update {
namespace {

// Reads exactly `width` digits at `pos`.
bool read_digits(std::string_view s, std::size_t& pos, std::size_t width, int& out) {
    // The size check comes first so short input fails instead of reading past the end; a non-digit
    // can leave partial digits in out.
    if (pos + width > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < width; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += width;
    return true;
}

bool expect(std::string_view s, std::size_t& pos, std::string_view any_of) {
    if (pos >= s.size() || any_of.find(s[pos]) == std::string_view::npos) return false;
    ++pos;
    return true;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; the && chain in parse_rfc3339 checks that before calling this.
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

}  // namespace

Result<ReleaseDate> parse_rfc3339(std::string_view text) {
    ReleaseDate d;
    std::size_t pos = 0;
    // A four-digit year allows only 0000 to 9999; 'T' or 't' separates date and time, and a space
    // is refused.
    bool ok = read_digits(text, pos, 4, d.year) && expect(text, pos, "-") && read_digits(text, pos, 2, d.month) &&
              expect(text, pos, "-") && read_digits(text, pos, 2, d.day) && expect(text, pos, "Tt") &&
              read_digits(text, pos, 2, d.hour) && expect(text, pos, ":") && read_digits(text, pos, 2, d.minute) &&
              expect(text, pos, ":") && read_digits(text, pos, 2, d.second);
    if (ok && pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past nanoseconds cannot be kept; they are dropped, not rounded.
            if (digits < 9) d.nanosecond = d.nanosecond * 10 + static_cast<std::uint32_t>(text[pos] - '0');
            ++digits;
            ++pos;
        }
        ok = digits > 0;
        // This scales to nanoseconds: ".25" reads 25 from two digits, then seven multiplications
        // by ten give 250000000.
        for (std::size_t i = digits; i < 9; ++i) d.nanosecond *= 10;
    }
    if (ok && pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (ok && pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh = 0, om = 0;
        ok = read_digits(text, pos, 2, oh) && expect(text, pos, ":") && read_digits(text, pos, 2, om) && oh <= 23 &&
             om <= 59;
        // "+05:30" gives 19800, while "-00:00" gives 0 and so formats as "+00:00:00".
        d.offset_seconds = sign * (oh * 3600 + om * 60);
    } else {
        // Text with no 'Z' and no offset fails, including text that ends right after the seconds.
        ok = false;
    }
    ok = ok && pos == text.size() && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month) && d.hour <= 23 && d.minute <= 59 && d.second <= 59;
    if (!ok) return fail(in_quotes(text) + " is not an RFC 3339 date and time");
    return d;
}

std::string format_release_date(const ReleaseDate& d) {
    std::string fraction = "0";
    if (d.nanosecond != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09u", static_cast<unsigned>(d.nanosecond));
        fraction = digits;
        // Trailing zeros are removed, so 250000000 prints as "25"; a zero fraction prints as "0".
        fraction.erase(fraction.find_last_not_of('0') + 1);
    }
    int offset = std::abs(d.offset_seconds);
    char out[96];
    // The hour is not zero-padded and the offset gets a seconds field, giving "2025-01-15
    // 10:30:00.25 +05:30:00".
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second, fraction.c_str(), d.offset_seconds < 0 ? '-' : '+', offset / 3600,
                  offset / 60 % 60, offset % 60);
    return out;
}

}  // namespace velmora::update
