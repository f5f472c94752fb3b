#pragma once
// A glyph as the rasteriser darkens the paper: its pixel box and the darkening of each pixel. Drawing
// an outline and laying its ink give the same pixels, so ink kept from one draw serves every later
// draw of the same outline moved by whole dots.
#include <cstdint>
#include <vector>

#include "printer/rendering/canvas_band.hpp"

struct FT_LibraryRec_;
struct FT_Outline_;

namespace velmora::printer {

struct GlyphInk {
    std::int64_t left = 0;    // the box's first column, in dots
    std::int64_t top = 0;     // the box's first row, in dots from the baseline up (rows above it)
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint8_t> darkening;  // rows × columns, top row first
};

// What a pixel of coverage c (0..1, may slightly exceed 1) takes off the paper: trunc(c × 255),
// clamped to 0..255.
std::uint8_t darkening_of(float coverage);

// Rasterises an outline placed in 26.6 dots with y up and its baseline at 0; an outline without area
// gives an empty box. Where the rasteriser covers a pixel twice the darkening adds up.
GlyphInk rasterise(FT_LibraryRec_* library, FT_Outline_& outline);

// Darkens the paper under the ink moved `right` dots along and placed on row `baseline`: each pixel
// loses its darkening, stopping at black. Pixels off the canvas or outside the band are skipped.
void lay_ink(CanvasBand& band, const GlyphInk& ink, std::int64_t right, std::int64_t baseline);

}  // namespace velmora::printer
