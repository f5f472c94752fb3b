/*
 * Each print command hands print_copies its target (the cash-box or kitchen queue) with print_raw
 * as the sender. get_printers turns the printer list into a JSON array, or passes on the listing's
 * failure text.
 */
#include "printer/print_commands.hpp"

#include "printer/print_job.hpp"
#include "printer/spooling/spooler.hpp"

namespace velmora::printer {

Result<std::string> print_receipt(ReceiptRenderer& renderer, const ReceiptOptions& options) {
    return print_copies(renderer, options, receipt_target(), print_raw);
}

Result<std::string> print_kitchen(ReceiptRenderer& renderer, const ReceiptOptions& options) {
    return print_copies(renderer, options, kitchen_target(), print_raw);
}

Result<nlohmann::ordered_json> get_printers() {
    Result<std::vector<PrinterInfo>> printers = list_printers();
    if (!printers) return fail(printers.error());
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Array order follows the order list_printers returns.
    for (const PrinterInfo& printer : *printers) list.push_back(write_printer_info(printer));
    return list;
}

}  // namespace velmora::printer
