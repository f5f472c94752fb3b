#pragma once
// One text run: one glyph per character in string order, unhinted outlines at the exact pixel
// scale, no kerning or shaping. Unmapped characters use the font's glyph 0.
#include <cstdint>
#include <string_view>

#include "printer/rendering/font_face.hpp"
#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

// Sum of the advances at `size`, rounded up.
std::uint32_t measure_text(const FontFace& font, std::string_view text, float size);

// The ink of the first glyph begins at x; the baseline lies on row `baseline`.
void draw_text(ReceiptCanvas& canvas, const FontFace& font, std::string_view text, std::int32_t x,
               std::int32_t baseline, float size);

// Darkens one canvas pixel of a glyph box by its coverage (0..1, may slightly exceed 1).
void plot_glyph_coverage(ReceiptCanvas& canvas, std::int32_t box_left, std::int32_t box_top, std::int32_t gx,
                         std::int32_t gy, float coverage);

}  // namespace velmora::printer
