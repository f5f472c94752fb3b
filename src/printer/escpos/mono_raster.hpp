#pragma once
// Printer dots: one bit per dot, most significant bit leftmost, a 1 bit prints black.
#include <cstdint>
#include <vector>

#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

inline constexpr std::uint8_t print_threshold = 180;

struct MonoRaster {
    std::uint32_t width_bytes = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bits;  // height × width_bytes, rows top to bottom
};

// A dot prints where the grey value is strictly below `threshold`.
MonoRaster pack_raster(const ReceiptCanvas& canvas, std::uint8_t threshold);

// One row of `width` grey values into (width + 7) / 8 bytes at `out`; dots past the width stay 0.
void pack_row(const std::uint8_t* grey, std::uint32_t width, std::uint8_t threshold, std::uint8_t* out);

}  // namespace velmora::printer
