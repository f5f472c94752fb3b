// Any receipt markup: rendered, packed and wrapped in its job, with one renderer for the whole run
// as the program keeps one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/rendering/receipt_renderer.hpp"

using namespace velmora::printer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReceiptRenderer renderer;
    auto canvas = renderer.render(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!canvas) return 0;
    const Bytes job = build_print_job(pack_raster(*canvas, print_threshold), JobKind::receipt);
    return job.empty() ? 1 : 0;
}
