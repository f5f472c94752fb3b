/*
 * Prepares the logo picture in four steps, chained by render_logo. libpng's simplified API decodes
 * the PNG into 8-bit RGBA, fit_logo_box picks a size inside the logo box, resize_lanczos3
 * resamples to it, and grey_on_white flattens alpha onto white and converts to luma. A decode
 * failure stops the chain with the decoder's text.
 */
#include "printer/rendering/logo_image.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <png.h>

namespace velmora::printer {

namespace {

// NaN and values at or below zero give 0, values at or above 2^32−1 saturate, and anything else is
// truncated.
std::uint32_t saturate_u32(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

}  // namespace

Result<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure libpng leaves its message in `image`, which is copied out before `png_image_free`
    // releases the image.
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        std::string text = "Failed to load logo: " + std::string(image.message);
        png_image_free(&image);
        return fail(std::move(text));
    }
    // The requested output format decides the size PNG_IMAGE_SIZE reports, here four bytes per
    // pixel.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage rgba{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A stride of 0 means packed rows; no background or colour map is passed.
    if (!png_image_finish_read(&image, nullptr, rgba.rgba.data(), 0, nullptr)) {
        std::string text = "Failed to load logo: " + std::string(image.message);
        png_image_free(&image);
        return fail(std::move(text));
    }
    return rgba;
}

void fit_logo_box(std::uint32_t width, std::uint32_t height, std::uint32_t& fitted_width, std::uint32_t& fitted_height) {
    // Starting the scale at 1 and taking minimums keeps the logo from growing. A 600×140 logo
    // gives quotients 0.5 and 1.0, so it becomes 300×70.
    float scale = 1.0f;
    // A quotient that is not a number (0 / 0 cannot happen, but x / 0 is +inf) leaves the others to decide.
    for (const float q : {static_cast<float>(logo_box_width) / static_cast<float>(width),
                          static_cast<float>(logo_box_height) / static_cast<float>(height)}) {
        if (!std::isnan(q)) scale = std::min(scale, q);
    }
    // A zero side gives an infinite quotient, which the minimum ignores, so that side stays 0.
    fitted_width = saturate_u32(static_cast<float>(width) * scale);
    fitted_height = saturate_u32(static_cast<float>(height) * scale);
}

GreyImage grey_on_white(const RgbaImage& image) {
    GreyImage out{image.width, image.height, std::vector<std::uint8_t>(std::size_t{image.width} * image.height)};
    for (std::size_t i = 0; i < out.grey.size(); ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        // Alpha 0 gives white paper and alpha 1 the pure colour. Half-transparent black lands near
        // 127.
        const float a = static_cast<float>(p[3]) / 255.0f;
        const auto on_white = [a](std::uint8_t c) { return static_cast<float>(c) * a + (1.0f - a) * 255.0f; };
        const float grey = 0.299f * on_white(p[0]) + 0.587f * on_white(p[1]) + 0.114f * on_white(p[2]);
        // The luma is clamped, then truncated.
        out.grey[i] = static_cast<std::uint8_t>(std::clamp(grey, 0.0f, 255.0f));
    }
    return out;
}

Result<GreyImage> render_logo(std::span<const std::uint8_t> png) {
    Result<RgbaImage> decoded = decode_png_rgba(png);
    if (!decoded) return fail(decoded.error());
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    fit_logo_box(decoded->width, decoded->height, width, height);
    return grey_on_white(resize_lanczos3(*decoded, width, height));
}

}  // namespace velmora::printer
