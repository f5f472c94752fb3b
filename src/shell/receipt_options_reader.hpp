#pragma once
// Reads the value under `options` of the print commands into ReceiptOptions, with the JSON
// reader's own error texts. The text is moved out of the value, not copied: it can be megabytes.
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "printer/receipt_options.hpp"

namespace velmora::shell {

Result<printer::ReceiptOptions> receipt_options_arg(nlohmann::ordered_json value);
Result<printer::ReceiptOptions> read_receipt_options(nlohmann::ordered_json& object);
Result<printer::ReceiptOptions> read_receipt_options_array(nlohmann::ordered_json& array);
std::string expecting_receipt_options();

// How the JSON reader names a value it did not expect: `string "a"`, "integer `5`", "map", …
std::string describe_json_value(const nlohmann::ordered_json& value);

}  // namespace velmora::shell
