#pragma once
// The rendered receipt: 8-bit grey, 255 white paper, 0 full black, row-major from the top.
#include <cstdint>
#include <vector>

namespace velmora::printer {

inline constexpr std::uint32_t receipt_width = 576;

struct ReceiptCanvas {
    std::vector<std::uint8_t> pixels;  // width × height
    std::uint32_t width = receipt_width;
    std::uint32_t height = 0;

    std::uint8_t at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

}  // namespace velmora::printer
