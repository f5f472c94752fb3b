#pragma once
// One text run: one glyph per character in string order, unhinted outlines at the exact pixel
// scale, no kerning or shaping. Unmapped characters use the font's glyph 0.
#include <cstdint>
#include <limits>
#include <string_view>

#include "printer/rendering/canvas_band.hpp"
#include "printer/rendering/font_face.hpp"
#include "printer/rendering/glyph_cache.hpp"

namespace velmora::printer {

// The most glyphs that do not move the pen (combining marks, zero-width characters, glyphs that
// fail to load) one run draws or measures: one per column of the 48-column layout. Glyphs that do
// move it stop at the paper's edge; these would otherwise pile up on the same dots without end.
inline constexpr std::size_t max_still_glyphs_per_run = 48;

// Sum of the advances at `size`, rounded up, over the glyphs draw_text would draw. It stops once the
// sum is past `stop_past`: the layout passes the paper's width, past which every width places a
// run the same way.
std::uint32_t measure_text(const FontFace& font, std::string_view text, float size,
                           std::uint32_t stop_past = std::numeric_limits<std::uint32_t>::max());

// The ink of the first glyph begins at x; the baseline lies on row `baseline`. Stops where nothing
// more can land on the paper, and before the glyph past max_still_glyphs_per_run. The glyphs come
// from `glyphs`, which keeps what it drew.
void draw_text(CanvasBand& band, const FontFace& font, std::string_view text, std::int32_t x,
               std::int32_t baseline, float size, GlyphCache& glyphs);

}  // namespace velmora::printer
