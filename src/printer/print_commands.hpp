#pragma once
// Bodies of the native print commands, called by the command bridge on the main thread.
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "printer/receipt_options.hpp"
#include "printer/rendering/receipt_renderer.hpp"

namespace velmora::printer {

// "Receipt printed successfully" or the first failure text.
Result<std::string> print_receipt(ReceiptRenderer& renderer, const ReceiptOptions& options);
// "Kitchen order printed successfully" or the first failure text.
Result<std::string> print_kitchen(ReceiptRenderer& renderer, const ReceiptOptions& options);
// Array of PrinterInfo objects ({name, is_default, status}, in that key order) or a failure text.
Result<nlohmann::ordered_json> get_printers();

}  // namespace velmora::printer
