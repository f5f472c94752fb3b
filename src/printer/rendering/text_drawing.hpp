#pragma once
// One text run: one glyph per character in string order, unhinted outlines at the exact pixel
// scale, no kerning or shaping. Unmapped characters use the font's glyph 0.
#include <cstdint>
#include <limits>
#include <string_view>

#include "printer/rendering/font_face.hpp"
#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

// The most glyphs one run draws or measures: one per dot across the paper. A glyph that advances
// moves the pen at least 1.9 dots at the smallest size, so no run the paper shows is cut by it; what
// it stops is marks that do not advance (combining marks) piling up on one spot without end.
inline constexpr std::size_t max_glyphs_per_run = receipt_width;

// Sum of the advances at `size`, rounded up, over the glyphs draw_text would draw. It stops once the
// sum is past `stop_past`: the layout passes the paper's width, past which every width places a
// run the same way.
std::uint32_t measure_text(const FontFace& font, std::string_view text, float size,
                           std::uint32_t stop_past = std::numeric_limits<std::uint32_t>::max());

// The ink of the first glyph begins at x; the baseline lies on row `baseline`. Stops where nothing
// more can land on the paper, and after max_glyphs_per_run glyphs.
void draw_text(ReceiptCanvas& canvas, const FontFace& font, std::string_view text, std::int32_t x,
               std::int32_t baseline, float size);

// Darkens one canvas pixel of a glyph box by its coverage (0..1, may slightly exceed 1).
void plot_glyph_coverage(ReceiptCanvas& canvas, std::int32_t box_left, std::int32_t box_top, std::int32_t gx,
                         std::int32_t gy, float coverage);

}  // namespace velmora::printer
