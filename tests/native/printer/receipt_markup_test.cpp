/*
 * Pins down how classify_line turns one raw markup line into a line kind and a height in dots, and
 * how MarkupLines splits markup into lines. The table cases each check both the classified line
 * and its height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "printer/rendering/receipt_markup.hpp"

namespace velmora::printer {
namespace {

// One raw line with the ReceiptLine and the height it must classify to.
struct Case {
    const char* raw;
    ReceiptLine line;
    unsigned height;
};

// Lets gtest name each parameter by its quoted raw text instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.raw << '"'; }

class Classification : public ::testing::TestWithParam<Case> {};

TEST_P(Classification, ClassifiesInOrder) {
    const Case& c = GetParam();
    const ClassifiedLine got = classify_line(c.raw);
    EXPECT_EQ(got.line, c.line) << '"' << c.raw << '"';
    EXPECT_EQ(got.height, c.height) << '"' << c.raw << '"';
}

// The cases give 150 dots for a logo, 46 for a line that takes #BIG# and 34 otherwise. A separator
// needs at least eleven characters and takes its kind from the first one. Surrounding tabs and
// Unicode spaces are trimmed. A #J# line without a tab falls back to a text line, and a third
// column is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, Classification,
    ::testing::Values(
        Case{"#LOGO#", LogoLine{}, 150}, Case{"  #C##LOGO#  ", LogoLine{}, 150}, Case{"#B##J##LOGO#", LogoLine{}, 150},
        Case{"#BIG##LOGO#", TextLine{"#LOGO#", true, true, true}, 46},
        Case{"==========", TextLine{"==========", false, false, false}, 34},
        Case{"===========", SeparatorLine{'='}, 34}, Case{"-----------", SeparatorLine{'-'}, 34},
        Case{"=-=-=-=-=-=-", SeparatorLine{'='}, 34}, Case{"\t-----------  ", SeparatorLine{'-'}, 34},
        Case{"#C#===========", TextLine{"===========", false, true, false}, 34},
        Case{"#C##BIG#Total", TextLine{"Total", true, true, true}, 46},
        Case{"#J##B#Total:\t#B#12 000", ColumnsLine{"Total:", "12 000", true}, 34},
        Case{"#J##B#Total:", TextLine{"Total:", false, false, true}, 34},
        Case{"#J#  Tea\t 5 ", ColumnsLine{"Tea", "5", false}, 34},
        Case{"#J##BIG#A\tB", ColumnsLine{"#BIG#A", "B", true}, 46},
        Case{"#J##C#A\tB", ColumnsLine{"#C#A", "B", false}, 34},
        Case{"#J#A\tB\tC", ColumnsLine{"A", "B", false}, 34},
        Case{"#J##BIG#A", TextLine{"#BIG#A", true, true, true}, 46},
        Case{"a #X# b", TextLine{"a #X# b", false, false, false}, 34},
        Case{"#B##C#", TextLine{"", false, true, true}, 34}, Case{"", TextLine{"", false, false, false}, 34},
        // "#B#C#" loses "#B#", leaving "C#" (removals do not rescan their result).
        Case{"#B#C#x", TextLine{"C#x", false, true, true}, 34},
        Case{"\u00a0\u3000Osh\u2003", TextLine{"Osh", false, false, false}, 34}));

// A trailing line feed ends the last line without adding an empty one, CR LF counts as one break,
// and a lone CR stays part of the text.
TEST(MarkupLines, SplitsAtLineFeeds) {
    using Lines = std::vector<std::string_view>;
    const auto lines = [](std::string_view markup) {
        Lines read;
        MarkupLines reader(markup);
        while (auto line = reader.next()) read.push_back(*line);
        return read;
    };
    EXPECT_EQ(lines(""), Lines{});
    EXPECT_EQ(lines("A\n"), Lines{"A"});
    EXPECT_EQ(lines("A\n\nB"), (Lines{"A", "", "B"}));
    EXPECT_EQ(lines("A\r\nB\r\n"), (Lines{"A", "B"}));
    EXPECT_EQ(lines("\n"), Lines{""});
    EXPECT_EQ(lines("A\rB"), Lines{"A\rB"});
    EXPECT_EQ(lines("A\r"), Lines{"A\r"});
}

}  // namespace
}  // namespace velmora::printer
