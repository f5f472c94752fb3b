#pragma once
// The Windows printer list: the PowerShell script that prints one "name|TRUE/FALSE|status" line
// per printer, the command line that runs it, and the reader of its output. Plain code, so it is
// built and tested on every platform.
#include <string>
#include <string_view>
#include <vector>

#include "printer/spooling/printer_info.hpp"

namespace velmora::printer {

extern const std::string_view powershell_printer_script;

// Lines split at LF (a CR before it dropped); lines with fewer than three "|" fields skipped;
// nothing trimmed; invalid UTF-8 read as U+FFFD.
std::vector<PrinterInfo> parse_powershell_printers(std::string_view output);

// Arguments quoted the way the Windows C runtime splits a command line back into them.
std::string windows_command_line(const std::vector<std::string>& arguments);

}  // namespace velmora::printer
