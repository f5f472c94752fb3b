#pragma once
// A print command's work: render and pack once, then send the same job once per copy.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "printer/escpos/escpos_job.hpp"
#include "printer/receipt_options.hpp"
#include "printer/rendering/receipt_renderer.hpp"

namespace velmora::printer {

struct PrintTarget {
    std::string queue;
    JobKind kind;
    std::string success_text;
};

const PrintTarget& receipt_target();  // VELMORA_CASHBOX
const PrintTarget& kitchen_target();  // VELMORA_KITCHEN

// The most bytes one print call sends, all copies together: four receipts at the canvas bound, or
// a hundred copies of a receipt of about 270 lines. The window waits while they are spooled.
inline constexpr std::uint64_t max_print_call_bytes = std::uint64_t{64} << 20;

using RawSender = std::function<Result<void>(const std::string& queue, std::span<const std::uint8_t> job)>;

// The job bytes of a markup, or the renderer's failure text. With `copies`, a job whose copies
// together would be more than max_print_call_bytes is refused before it is drawn.
Result<Bytes> build_markup_job(ReceiptRenderer& renderer, std::string_view markup, JobKind kind,
                               std::optional<std::uint32_t> copies = std::nullopt);

// Stops at the first failing copy and returns its text; copies sent before it stay printed.
Result<std::string> print_copies(ReceiptRenderer& renderer, const ReceiptOptions& options, const PrintTarget& target,
                                 const RawSender& send);

}  // namespace velmora::printer
