#pragma once
// Receipt markup: lines joined by line feeds, with the tags #C#, #J#, #B#, #BIG# and the line #LOGO#.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmora::printer {

struct LogoLine {
    bool operator==(const LogoLine&) const = default;
};
struct SeparatorLine {
    char ch;  // '=' or '-'
    bool operator==(const SeparatorLine&) const = default;
};
struct TextLine {
    std::string text;
    bool big = false;
    bool center = false;
    bool bold = false;
    bool operator==(const TextLine&) const = default;
};
struct ColumnsLine {
    std::string left;
    std::string right;
    bool bold = false;
    bool operator==(const ColumnsLine&) const = default;
};
using ReceiptLine = std::variant<LogoLine, SeparatorLine, TextLine, ColumnsLine>;

// A markup line with the height the first pass counts for it.
struct ClassifiedLine {
    ReceiptLine line;
    unsigned height;
};

// The markup's lines one at a time, so that a caller can stop before it has looked at them all:
// split at line feeds; a CR before a LF goes with it; no empty last line after a final LF.
class MarkupLines {
public:
    explicit MarkupLines(std::string_view markup) : rest_(markup) {}
    std::optional<std::string_view> next();

private:
    std::string_view rest_;
};
// Without leading and trailing Unicode White_Space.
std::string_view trim_white_space(std::string_view s);
ClassifiedLine classify_line(std::string_view raw);

}  // namespace velmora::printer
