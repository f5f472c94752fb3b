#include "printer/escpos/mono_raster.hpp"

#include "printer/rendering/large_buffer.hpp"

namespace velmora::printer {

MonoRaster pack_raster(const ReceiptCanvas& canvas, std::uint8_t threshold) {
    MonoRaster raster;
    raster.width_bytes = (canvas.width + 7) / 8;
    raster.height = canvas.height;
    const std::size_t size = std::size_t{raster.width_bytes} * raster.height;
    reserve_large(raster.bits, size);
    raster.bits.resize(size);
    const std::uint32_t whole_bytes = canvas.width / 8;  // bytes whose eight dots are all on the canvas
    std::uint8_t* out = raster.bits.data();
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        const std::uint8_t* row = &canvas.pixels[std::size_t{y} * canvas.width];
        for (std::uint32_t k = 0; k < whole_bytes; ++k) {
            const std::uint8_t* dots = row + 8 * k;
            std::uint8_t byte = 0;
            for (std::uint32_t b = 0; b < 8; ++b) byte |= static_cast<std::uint8_t>((dots[b] < threshold) << (7 - b));
            *out++ = byte;
        }
        // Dots past the canvas width stay 0.
        for (std::uint32_t k = whole_bytes; k < raster.width_bytes; ++k) {
            std::uint8_t byte = 0;
            for (std::uint32_t b = 0; b < 8; ++b) {
                const std::uint32_t x = 8 * k + b;
                if (x < canvas.width && row[x] < threshold) byte |= static_cast<std::uint8_t>(0x80u >> b);
            }
            *out++ = byte;
        }
    }
    return raster;
}

}  // namespace velmora::printer
