/*
 * Packs grey canvas values into one bit per dot at a threshold. pack_row packs one row straight
 * into its destination, and pack_raster sizes the whole bitmap and packs each canvas row into its
 * place.
 */
#include "printer/escpos/mono_raster.hpp"

#include "printer/rendering/large_buffer.hpp"

namespace velmora::printer {

void pack_row(const std::uint8_t* grey, std::uint32_t width, std::uint8_t threshold, std::uint8_t* out) {
    const std::uint32_t whole_bytes = width / 8;  // bytes whose eight dots are all on the row
    for (std::uint32_t k = 0; k < whole_bytes; ++k) {
        const std::uint8_t* dots = grey + 8 * k;
        std::uint8_t byte = 0;
        // Dot b lands in bit 7 - b. At threshold 180, the greys 10, 200, 200, 200, 200, 200, 200,
        // 90 pack to 0x81.
        for (std::uint32_t b = 0; b < 8; ++b) byte |= static_cast<std::uint8_t>((dots[b] < threshold) << (7 - b));
        *out++ = byte;
    }
    // Only a partial last byte remains. Width 13 has one whole byte, and dots 8 to 12 land in bits
    // 0x80 to 0x08 of the second.
    if (width % 8 != 0) {
        std::uint8_t byte = 0;
        for (std::uint32_t x = 8 * whole_bytes; x < width; ++x)
            if (grey[x] < threshold) byte |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        *out = byte;
    }
}

MonoRaster pack_raster(const ReceiptCanvas& canvas, std::uint8_t threshold) {
    MonoRaster raster;
    raster.width_bytes = (canvas.width + 7) / 8;
    raster.height = canvas.height;
    const std::size_t size = std::size_t{raster.width_bytes} * raster.height;
    reserve_large(raster.bits, size);
    // resize gives pack_row the bytes to write into; every byte is then overwritten by a row.
    raster.bits.resize(size);
    for (std::uint32_t y = 0; y < canvas.height; ++y)
        pack_row(&canvas.pixels[std::size_t{y} * canvas.width], canvas.width, threshold,
                 &raster.bits[std::size_t{y} * raster.width_bytes]);
    return raster;
}

}  // namespace velmora::printer
