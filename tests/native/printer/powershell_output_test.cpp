/*
 * Checks the Windows printer listing. A fixed PowerShell script prints one name|default|status
 * line per printer, and that output is parsed into PrinterInfo values. Each value is written as
 * JSON with its keys in a set order, and arguments are joined into a command line quoted for the C
 * runtime.
 */
#include <gtest/gtest.h>

#include "printer/spooling/windows/powershell_output.hpp"

namespace velmora::printer {
namespace {

struct Case {
    const char* name;
    std::string output;
    std::vector<PrinterInfo> printers;
};

// Lets gtest print a failing parameter as its name rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PowerShellOutput : public ::testing::TestWithParam<Case> {};

// The whole parsed list is compared, so skipped, extra or reordered entries all fail.
TEST_P(PowerShellOutput, Parses) { EXPECT_EQ(parse_powershell_printers(GetParam().output), GetParam().printers); }

// The cases fix the rules. Lines split on every pipe and only the first three fields count. Only
// the exact text TRUE marks a default. Lines with fewer than three fields are skipped, and spaces
// are kept. A trailing \r is dropped only before a \n. Invalid UTF-8 becomes U+FFFD, encoded EF BF
// BD.
INSTANTIATE_TEST_SUITE_P(
    Lines, PowerShellOutput,
    ::testing::Values(
        Case{"NoPrinters", "", {}},
        Case{"DefaultPrinter", "VELMORA_CASHBOX|TRUE|Normal\r\n", {{"VELMORA_CASHBOX", true, "Normal"}}},
        Case{"LowerCaseTrueIsNotDefault", "P|true|Normal\n", {{"P", false, "Normal"}}},
        Case{"PipeInNameShiftsFields", "Kitchen|2|FALSE|Normal\n", {{"Kitchen", false, "FALSE"}}},
        Case{"BlanksKept", " Bar printer |FALSE| Normal \n", {{" Bar printer ", false, " Normal "}}},
        Case{"WarningLineSkipped", "WARNING: something\nA|TRUE|Normal", {{"A", true, "Normal"}}},
        Case{"TwoFieldsSkipped", "A|TRUE\nB|FALSE|\n", {{"B", false, ""}}},
        Case{"ExtraFieldsIgnored", "A|FALSE|Error|x|y\n", {{"A", false, "Error"}}},
        Case{"BlankLinesSkipped", "\n\r\nA|FALSE|Offline\n\n", {{"A", false, "Offline"}}},
        Case{"CarriageReturnOnlyBeforeLineFeed", "A|FALSE|Normal\r", {{"A", false, "Normal\r"}}},
        Case{"InvalidUtf8Replaced", "Ka\xffsa|TRUE|Normal\n", {{"Ka\xef\xbf\xbdsa", true, "Normal"}}},
        Case{"Cyrillic", "\xd0\x9a\xd0\xb0\xd1\x81\xd1\x81\xd0\xb0|FALSE|Normal\n",
             {{"\xd0\x9a\xd0\xb0\xd1\x81\xd1\x81\xd0\xb0", false, "Normal"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PowerShellScript, IsTheFixedText) {
    // The script is compared by length and by its fixed start and end, including its surrounding
    // newlines and indentation.
    EXPECT_EQ(powershell_printer_script.size(), 283u);
    EXPECT_TRUE(powershell_printer_script.starts_with("\n        Get-Printer | ForEach-Object {\n"));
    EXPECT_TRUE(powershell_printer_script.ends_with("\"$($_.Name)|$default|$($_.PrinterStatus)\"\n        }\n    "));
}

TEST(PrinterInfo, WritesKeysInOrder) {
    // Keys come out in the order name, is_default, status, with no spaces.
    EXPECT_EQ(write_printer_info({"A", true, "Normal"}).dump(), R"({"name":"A","is_default":true,"status":"Normal"})");
}

TEST(WindowsCommandLine, QuotesForTheCRuntime) {
    EXPECT_EQ(windows_command_line({"powershell", "-NoProfile", "-Command", "a \"b\" c"}),
              R"(powershell -NoProfile -Command "a \"b\" c")");
    // An empty argument becomes "". A trailing backslash in an argument without spaces stays bare.
    // Inside quotes, a backslash before a quote is doubled and the quote escaped, so a\"b c
    // becomes "a\\\"b c".
    EXPECT_EQ(windows_command_line({"x", "", "tail\\", "a\\\"b c"}), R"(x "" tail\ "a\\\"b c")");
    const std::string line = windows_command_line({"powershell", "-NoProfile", "-Command", std::string(powershell_printer_script)});
    EXPECT_TRUE(line.starts_with("powershell -NoProfile -Command \"\n"));
    // The script's own double quotes reach the command line backslash-escaped inside the quoted
    // argument.
    EXPECT_NE(line.find(R"({\"TRUE\"} else {\"FALSE\"})"), std::string::npos);
}

}  // namespace
}  // namespace velmora::printer
