#pragma once
// The platform's print spooler and printer list: CUPS on Linux (cups_*.cpp), the Windows spooler
// and PowerShell on Windows (windows/).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "printer/spooling/printer_info.hpp"

namespace velmora::printer {

inline constexpr const char* spooler_document_name = "Velmora Receipt";

// One raw document holding the whole job. Texts: "Failed to open printer: " + queue,
// "Failed to start document", "Failed to start page", "Failed to write to printer".
Result<void> print_raw(const std::string& queue, std::span<const std::uint8_t> job);

// The installed printers, in the platform's order.
Result<std::vector<PrinterInfo>> list_printers();

}  // namespace velmora::printer
