#pragma once
// ESC/POS bytes of one receipt or kitchen ticket: initialise, centred raster image, feed, partial cut.
#include <cstdint>
#include <span>
#include <vector>

#include "printer/escpos/mono_raster.hpp"

namespace velmora::printer {

using Bytes = std::vector<std::uint8_t>;

// Most rows one GS v 0 command can carry: its height field has 16 bits.
inline constexpr std::uint32_t max_raster_rows = 65535;

// ESC @, FS ., ESC t 17.
Bytes escpos_init();
// ESC a 1, then GS v 0 with the image (one command per 65,535 rows), then LF.
Bytes escpos_raster_image(std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits);

enum class JobKind { receipt, kitchen };
// Receipts feed one more line (ESC d 1) before the cut; kitchen tickets don't.
Bytes build_print_job(const MonoRaster& raster, JobKind kind);

}  // namespace velmora::printer
