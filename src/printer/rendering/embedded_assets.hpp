#pragma once
// Constant data compiled into the program: DejaVu Sans 2.37 (Book and Bold) and the receipt logo (PNG).
#include <cstdint>
#include <span>

namespace velmora::printer {

std::span<const std::uint8_t> regular_font_data();
std::span<const std::uint8_t> bold_font_data();
std::span<const std::uint8_t> logo_png_data();

}  // namespace velmora::printer
