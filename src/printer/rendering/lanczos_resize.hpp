#pragma once
// Separable Lanczos3 resampling of 8-bit RGBA, channels filtered independently.
#include <cstdint>
#include <vector>

namespace velmora::printer {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

RgbaImage resize_lanczos3(const RgbaImage& source, std::uint32_t width, std::uint32_t height);

}  // namespace velmora::printer
