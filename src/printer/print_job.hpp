#pragma once
// A print command's work: render and pack once, then send the same job once per copy.
#include <cstdint>
#include <functional>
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

using RawSender = std::function<Result<void>(const std::string& queue, std::span<const std::uint8_t> job)>;

// The job bytes of a markup, or the renderer's failure text.
Result<Bytes> build_markup_job(ReceiptRenderer& renderer, std::string_view markup, JobKind kind);

// Stops at the first failing copy and returns its text; copies sent before it stay printed.
Result<std::string> print_copies(ReceiptRenderer& renderer, const ReceiptOptions& options, const PrintTarget& target,
                                 const RawSender& send);

}  // namespace velmora::printer
