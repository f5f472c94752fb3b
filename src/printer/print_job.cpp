/*
 * Renders markup once through a CanvasRows sink that packs each grey row into a PrintJobBuilder,
 * then print_copies sends those same bytes once per copy to the target's queue. JobRows relies on
 * the renderer calling begin before any take and on begin succeeding before finish, since job_
 * only exists once begin has created it.
 */
#include "printer/print_job.hpp"

#include "printer/escpos/mono_raster.hpp"

namespace velmora::printer {

namespace {

// Packs the canvas's rows into the job as the renderer hands them on.
class JobRows : public CanvasRows {
public:
    JobRows(JobKind kind, std::optional<std::uint32_t> copies) : kind_(kind), copies_(copies) {}

    Result<void> begin(std::uint32_t height) override {
        // Rows are packed eight dots to a byte, rounded up: 576 dots gives (576 + 7) / 8 = 72
        // bytes.
        const std::uint32_t width_bytes = (receipt_width + 7) / 8;
        const std::uint64_t size = print_job_size(width_bytes, height, kind_);
        // Absent or zero copies skip the check. The product is taken in 64 bits, so a 20 MiB job
        // at 4 copies (80 MiB) is refused against the 64 MiB limit before any row is drawn.
        if (copies_ && *copies_ > 0 && size * *copies_ > max_print_call_bytes)
            return fail("Failed to print: " + std::to_string(*copies_) + " copies of a " + std::to_string(size) +
                        "-byte job are more than the " + std::to_string(max_print_call_bytes) +
                        " bytes one call may send");
        job_.emplace(kind_, width_bytes, height);
        return {};
    }

    void take(std::span<const std::uint8_t> rows) override {
        // Steps through the span one canvas row of receipt_width grey bytes at a time,
        // thresholding each into one packed row.
        for (std::size_t at = 0; at < rows.size(); at += receipt_width)
            job_->add_grey_row(rows.data() + at, receipt_width, print_threshold);
    }

    Bytes finish() { return job_->finish(); }

private:
    JobKind kind_;
    std::optional<std::uint32_t> copies_;
    std::optional<PrintJobBuilder> job_;
};

}  // namespace

const PrintTarget& receipt_target() {
    // A function-local static: built on the first call and shared by every later one.
    static const PrintTarget target{"VELMORA_CASHBOX", JobKind::receipt, "Receipt printed successfully"};
    return target;
}

const PrintTarget& kitchen_target() {
    static const PrintTarget target{"VELMORA_KITCHEN", JobKind::kitchen, "Kitchen order printed successfully"};
    return target;
}

Result<Bytes> build_markup_job(ReceiptRenderer& renderer, std::string_view markup, JobKind kind,
                               std::optional<std::uint32_t> copies) {
    JobRows job(kind, copies);
    if (Result<void> drawn = renderer.draw(markup, job); !drawn) return fail(drawn.error());
    return job.finish();
}

Result<std::string> print_copies(ReceiptRenderer& renderer, const ReceiptOptions& options, const PrintTarget& target,
                                 const RawSender& send) {
    // Passing count (not options.copies) means an absent copies value is still checked as one copy
    // against the byte limit.
    const std::uint32_t count = options.copies.value_or(1);
    // Built before the copy loop, also when no copy is asked for.
    Result<Bytes> job = build_markup_job(renderer, options.text, target.kind, count);
    if (!job) return fail(job.error());
    for (std::uint32_t copy = 0; copy < count; ++copy) {
        // Each copy resends the same bytes; the first failing send ends the loop.
        if (Result<void> sent = send(target.queue, *job); !sent) return fail(sent.error());
    }
    return target.success_text;
}

}  // namespace velmora::printer
