#pragma once
// The #LOGO# picture: PNG decoded to RGBA, fitted into 300 × 140 with Lanczos3 (never enlarged),
// laid on white paper and turned grey.
#include <cstdint>
#include <span>
#include <vector>

#include "common/result.hpp"
#include "printer/rendering/lanczos_resize.hpp"

namespace velmora::printer {

inline constexpr std::uint32_t logo_box_width = 300;
inline constexpr std::uint32_t logo_box_height = 140;

struct GreyImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> grey;
};

// "Failed to load logo: " + the decoder's text when the data is not a readable image.
Result<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> png);
// Size that fits the logo box, keeping the aspect ratio and never enlarging.
void fit_logo_box(std::uint32_t width, std::uint32_t height, std::uint32_t& fitted_width, std::uint32_t& fitted_height);
// Composited on white, grey = 0.299 R + 0.587 G + 0.114 B.
GreyImage grey_on_white(const RgbaImage& image);
Result<GreyImage> render_logo(std::span<const std::uint8_t> png);

}  // namespace velmora::printer
