#pragma once
// The rows of a canvas that drawing can still change. A receipt is drawn through a band of rows
// that moves down the paper, each row handed on once no later line can reach it; a whole canvas
// is a band that holds every row.
#include <cstdint>

#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

struct CanvasBand {
    std::uint8_t* pixels = nullptr;  // rows × width, the band's first row first
    std::uint32_t width = receipt_width;
    std::uint32_t height = 0;        // rows of the whole canvas
    std::int64_t top = 0;            // the canvas row the band begins with
    std::uint32_t rows = 0;

    // Canvas row y within the band, or null for a row off the canvas or outside the band.
    std::uint8_t* row(std::int64_t y) const {
        if (y < 0 || y >= height || y < top || y >= top + rows) return nullptr;
        return pixels + static_cast<std::size_t>(y - top) * width;
    }
};

inline CanvasBand whole_canvas(ReceiptCanvas& canvas) {
    return CanvasBand{canvas.pixels.data(), canvas.width, canvas.height, 0, canvas.height};
}

}  // namespace velmora::printer
