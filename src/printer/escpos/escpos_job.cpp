#include "printer/escpos/escpos_job.hpp"

#include <algorithm>

#include "printer/rendering/large_buffer.hpp"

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

// ESC a 1, the raster commands, LF. A taller image goes out as several raster commands, each with
// its true height, so the printer never reads image rows as commands.
void append_raster_image(Bytes& out, std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits) {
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
}

// Bytes that append_raster_image adds.
std::size_t raster_image_size(std::uint32_t height, std::size_t bits) {
    const std::size_t bands = height == 0 ? 0 : (height - 1) / max_raster_rows + 1;
    return 3 + bands * 8 + bits + 1;
}

}  // namespace

Bytes escpos_init() { return {0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x11}; }

Bytes escpos_raster_image(std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits) {
    Bytes out;
    out.reserve(raster_image_size(height, bits.size()));
    append_raster_image(out, width_bytes, height, bits);
    return out;
}

Bytes build_print_job(const MonoRaster& raster, JobKind kind) {
    // Built in one buffer: a long receipt's image is copied once.
    const Bytes init = escpos_init();
    Bytes job;
    reserve_large(job, init.size() + raster_image_size(raster.height, raster.bits.size()) + 7);
    job.insert(job.end(), init.begin(), init.end());
    append_raster_image(job, raster.width_bytes, raster.height, raster.bits);
    if (kind == JobKind::receipt) append(job, {0x1B, 0x64, 0x01});
    append(job, {0x1D, 0x56, 0x42, 0x03});
    return job;
}

}  // namespace velmora::printer
