/*
 * Reads the printer lines the PowerShell script writes and builds the command line that runs it.
 * parse_powershell_printers sanitizes the output as UTF-8, splits it into lines and splits each
 * line into name, default flag and status. windows_command_line joins the arguments with spaces
 * and quotes only those that need it.
 */
#include "printer/spooling/windows/powershell_output.hpp"

#include "common/utf8.hpp"

namespace velmora::printer {

const std::string_view powershell_printer_script =
    "\n"
    "        Get-Printer | ForEach-Object {\n"
    "            $default = if ((Get-CimInstance -ClassName Win32_Printer | Where-Object {$_.Name -eq $_.Name -and "
    "$_.Default -eq $true}).Name -eq $_.Name) {\"TRUE\"} else {\"FALSE\"}\n"
    "            \"$($_.Name)|$default|$($_.PrinterStatus)\"\n"
    "        }\n"
    "    ";

std::vector<PrinterInfo> parse_powershell_printers(std::string_view output) {
    const std::string text = utf8::sanitize(output);
    const std::string_view all = text;
    std::vector<PrinterInfo> printers;
    for (std::size_t from = 0; from < all.size();) {
        std::size_t end = all.find('\n', from);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(from, end - from);
        // A CR is dropped only from lines ended by LF; the last, unterminated line keeps its CR.
        if (end < all.size() && line.ends_with('\r')) line.remove_suffix(1);
        from = end + 1;

        const std::size_t first = line.find('|');
        if (first == std::string_view::npos) continue;
        const std::size_t second = line.find('|', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view rest = line.substr(second + 1);
        // Only the exact text TRUE marks the default. "Office|TRUE|Ready|x" gives name Office,
        // default true and status Ready, because the status stops at a third bar.
        printers.push_back({std::string(line.substr(0, first)), line.substr(first + 1, second - first - 1) == "TRUE",
                            std::string(rest.substr(0, rest.find('|')))});
    }
    return printers;
}

std::string windows_command_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        // Empty arguments are quoted too, so they survive as an empty argument instead of
        // vanishing.
        const bool quote = argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
        if (!quote) {
            line += argument;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : argument) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes count double before a quote; the quote itself is escaped.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

}  // namespace velmora::printer
