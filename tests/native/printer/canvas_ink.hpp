/*
 * Scans a band of rows of a rendered ReceiptCanvas and returns the smallest inclusive rectangle
 * covering every pixel that is not pure white, or nothing when the band is blank.
 */
#pragma once
// Where a rendered canvas has ink (any pixel darker than white), for asserting positions.
#include <cstdint>
#include <optional>

#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer::testing {

struct InkBox {
    std::uint32_t left, top, right, bottom;  // inclusive
};

// from_row is inclusive and to_row exclusive, both clipped to the canvas height; the defaults
// cover the whole canvas, and a from_row at or past the height yields nothing.
inline std::optional<InkBox> ink_box(const ReceiptCanvas& canvas, std::uint32_t from_row = 0,
                                     std::uint32_t to_row = UINT32_MAX) {
    std::optional<InkBox> box;
    for (std::uint32_t y = from_row; y < canvas.height && y < to_row; ++y) {
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            if (canvas.at(x, y) == 255) continue;
            // The first inked pixel seeds the box, so the min and max updates that follow leave it
            // unchanged for that pixel.
            if (!box) box = InkBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

}  // namespace velmora::printer::testing
