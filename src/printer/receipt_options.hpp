#pragma once
// The one argument of print_receipt and print_kitchen.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::printer {

struct ReceiptOptions {
    std::string text;                     // receipt markup, lines separated by line feeds
    std::optional<std::uint32_t> copies;  // absent means 1
};

}  // namespace velmora::printer
