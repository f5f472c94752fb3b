#pragma once
// The one argument of print_receipt and print_kitchen.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::printer {

// The most copies one call prints: more than anyone counts out by hand, few enough that the window,
// blocked while the jobs are sent, comes back within about a second.
inline constexpr std::uint32_t max_copies = 100;

struct ReceiptOptions {
    std::string text;                     // receipt markup, lines separated by line feeds
    std::optional<std::uint32_t> copies;  // absent means 1; at most max_copies
};

}  // namespace velmora::printer
