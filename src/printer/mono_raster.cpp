/*
 * Packs a grey canvas into a MonoRaster. Each dot becomes one bit, set where its grey value is
 * below the threshold, with the leftmost dot in the high bit.
 */
#include "printer/mono_raster.hpp"

namespace velmora::printer {

MonoRaster pack_raster(const ReceiptCanvas& canvas, std::uint8_t threshold) {
    MonoRaster raster;
    raster.width_bytes = (canvas.width + 7) / 8;
    raster.height = canvas.height;
    raster.bits.reserve(std::size_t{raster.width_bytes} * raster.height);
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        const std::uint8_t* row = &canvas.pixels[std::size_t{y} * canvas.width];
        for (std::uint32_t k = 0; k < raster.width_bytes; ++k) {
            std::uint8_t byte = 0;
            for (std::uint32_t b = 0; b < 8; ++b) {
                const std::uint32_t x = 8 * k + b;
                // Bits past the canvas width stay 0. Width 10 gives two bytes per row, with the
                // second byte's low six bits clear.
                if (x < canvas.width && row[x] < threshold) byte |= static_cast<std::uint8_t>(0x80u >> b);
            }
            raster.bits.push_back(byte);
        }
    }
    return raster;
}

}  // namespace velmora::printer
