/*
 * Reads receipt markup a line at a time and decides what each line is. MarkupLines hands out views
 * into the caller's markup without copying. trim_white_space strips Unicode white space by
 * decoding UTF-8 from both ends. classify_line turns a raw line into a logo, separator, text or
 * two-column line with its tags removed, and pairs it with the height that kind of line counts.
 */
#include "printer/rendering/receipt_markup.hpp"

#include <algorithm>

#include "common/utf8.hpp"

namespace velmora::printer {

namespace {

constexpr unsigned normal_line_height = 34;
constexpr unsigned big_line_height = 46;
constexpr unsigned logo_line_height = 150;
// This is the fewest '-' or '=' characters a separator line can have.
constexpr std::size_t shortest_separator = 11;

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Every non-overlapping occurrence, left to right, in one pass (the result is not scanned again).
std::string remove_all(std::string_view s, std::string_view tag) {
    // For example, removing "#B#" from "##B#B#" leaves "#B#".
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(tag, from)) != std::string_view::npos; from = at + tag.size()) {
        out.append(s.substr(from, at - from));
    }
    out.append(s.substr(from));
    return out;
}

bool contains(std::string_view s, std::string_view tag) { return s.find(tag) != std::string_view::npos; }

std::string trimmed(std::string_view s) { return std::string(trim_white_space(s)); }

}  // namespace

std::optional<std::string_view> MarkupLines::next() {
    // Once the last LF has been consumed the rest is empty, so no empty final line is produced.
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    // A CR is stripped only before a LF, so "a\r\nb\r" yields "a" and then "b\r".
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

std::string_view trim_white_space(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!is_white_space(utf8::next(s, next))) break;
        begin = next;
    }
    std::size_t end = s.size();
    while (end > begin) {
        // Step back to the start of the last code point (at most 4 bytes).
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        std::size_t next = start;
        const char32_t c = utf8::next(s, next);
        // If decoding from there does not end exactly at `end`, the tail is not one whole code
        // point and trimming stops.
        if (next != end || !is_white_space(c)) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

ClassifiedLine classify_line(std::string_view raw) {
    const std::string_view trim = trim_white_space(raw);

    // A #LOGO# line may also carry #C#, #B# or #J#, as in "#C##LOGO#". #BIG# is not removed, so
    // "#BIG##LOGO#" is classified as text.
    if (remove_all(remove_all(remove_all(trim, "#C#"), "#B#"), "#J#") == "#LOGO#") {
        return {LogoLine{}, logo_line_height};
    }

    // An empty line passes all_of but fails the length test. A single '=' anywhere makes the rule
    // '=', as in "-----=-----".
    const bool rule_only = std::all_of(trim.begin(), trim.end(), [](char c) { return c == '-' || c == '='; });
    if (rule_only && trim.size() >= shortest_separator) {
        return {SeparatorLine{contains(trim, "=") ? '=' : '-'}, normal_line_height};
    }

    // Tags are searched for in the untrimmed line.
    const bool big = contains(raw, "#BIG#");
    const bool center = contains(raw, "#C#") || big;
    const bool bold = contains(raw, "#B#") || big;
    const unsigned height = big ? big_line_height : normal_line_height;

    // After #J# is removed, the line is split at its first tab and the right column runs to the
    // next tab. Anything after that tab is dropped.
    if (contains(raw, "#J#")) {
        const std::string s = remove_all(raw, "#J#");
        const std::size_t tab = s.find('\t');
        if (tab != std::string::npos) {
            const std::string_view rest = std::string_view(s).substr(tab + 1);
            const std::string_view right = rest.substr(0, rest.find('\t'));
            return {ColumnsLine{trimmed(remove_all(std::string_view(s).substr(0, tab), "#B#")),
                                trimmed(remove_all(right, "#B#")), bold},
                    height};
        }
        // A #J# line without a tab becomes an ordinary text line.
        return {TextLine{trimmed(remove_all(remove_all(s, "#B#"), "#C#")), big, center, bold}, height};
    }

    // Each tag is removed in its own pass, in the order written.
    const std::string text = remove_all(remove_all(remove_all(remove_all(raw, "#BIG#"), "#B#"), "#C#"), "#J#");
    return {TextLine{trimmed(text), big, center, bold}, height};
}

}  // namespace velmora::printer
