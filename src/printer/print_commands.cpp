// Placeholder, replaced by the receipt printer.
#include "printer/print_commands.hpp"

namespace velmora::printer {

Result<std::string> print_receipt(const ReceiptOptions&) { return fail("Printing is not built yet"); }
Result<std::string> print_kitchen(const ReceiptOptions&) { return fail("Printing is not built yet"); }
Result<nlohmann::ordered_json> get_printers() { return fail("Printing is not built yet"); }

}  // namespace velmora::printer
