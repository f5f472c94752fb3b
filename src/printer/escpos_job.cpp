#include "printer/escpos_job.hpp"

#include <algorithm>

namespace velmora::printer {

namespace {

// push_back rather than insert: GCC 12 mistakes the insert after reserve for an overflow.
void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) out.push_back(b);
}

void append_u16_le(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

Bytes escpos_init() { return {0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x11}; }

Bytes escpos_raster_image(std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits) {
    // A taller image goes out as several raster commands, each with its true height, so the
    // printer never reads image rows as commands.
    const std::size_t bands = height == 0 ? 0 : (height - 1) / max_raster_rows + 1;
    Bytes out;
    out.reserve(3 + bands * 8 + bits.size() + 1);
    append(out, {0x1B, 0x61, 0x01});
    const std::size_t row_bytes = width_bytes;
    for (std::uint32_t first = 0, rows = 0; first < height; first += rows) {
        rows = std::min(height - first, max_raster_rows);
        append(out, {0x1D, 0x76, 0x30, 0x00});
        append_u16_le(out, width_bytes);
        append_u16_le(out, rows);
        const auto band = bits.subspan(first * row_bytes, rows * row_bytes);
        out.insert(out.end(), band.begin(), band.end());
    }
    out.push_back(0x0A);
    return out;
}

Bytes build_print_job(const MonoRaster& raster, JobKind kind) {
    Bytes job = escpos_init();
    const Bytes image = escpos_raster_image(raster.width_bytes, raster.height, raster.bits);
    job.reserve(job.size() + image.size() + 7);
    job.insert(job.end(), image.begin(), image.end());
    if (kind == JobKind::receipt) append(job, {0x1B, 0x64, 0x01});
    append(job, {0x1D, 0x56, 0x42, 0x03});
    return job;
}

}  // namespace velmora::printer
