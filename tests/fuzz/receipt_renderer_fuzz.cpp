// Any receipt markup: drawn through its band of rows into its job, and drawn whole, with one
// renderer for the whole run as the program keeps one; the two must agree row for row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/print_job.hpp"
#include "printer/rendering/receipt_renderer.hpp"

using namespace velmora::printer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReceiptRenderer renderer;
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    auto job = build_markup_job(renderer, markup, JobKind::receipt);
    if (!job) return 0;
    auto canvas = renderer.render(markup);
    if (!canvas) std::abort();
    if (build_print_job(pack_raster(*canvas, print_threshold), JobKind::receipt) != *job) std::abort();
    return 0;
}
