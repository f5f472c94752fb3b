#include "printer/print_job.hpp"

#include "printer/escpos/mono_raster.hpp"

namespace velmora::printer {

const PrintTarget& receipt_target() {
    static const PrintTarget target{"VELMORA_CASHBOX", JobKind::receipt, "Receipt printed successfully"};
    return target;
}

const PrintTarget& kitchen_target() {
    static const PrintTarget target{"VELMORA_KITCHEN", JobKind::kitchen, "Kitchen order printed successfully"};
    return target;
}

Result<Bytes> build_markup_job(ReceiptRenderer& renderer, std::string_view markup, JobKind kind) {
    Result<ReceiptCanvas> canvas = renderer.render(markup);
    if (!canvas) return fail(canvas.error());
    return build_print_job(pack_raster(*canvas, print_threshold), kind);
}

Result<std::string> print_copies(ReceiptRenderer& renderer, const ReceiptOptions& options, const PrintTarget& target,
                                 const RawSender& send) {
    const std::uint32_t count = options.copies.value_or(1);
    // Built before the copy loop, also when no copy is asked for.
    Result<Bytes> job = build_markup_job(renderer, options.text, target.kind);
    if (!job) return fail(job.error());
    for (std::uint32_t copy = 0; copy < count; ++copy) {
        if (Result<void> sent = send(target.queue, *job); !sent) return fail(sent.error());
    }
    return target.success_text;
}

}  // namespace velmora::printer
