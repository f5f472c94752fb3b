/*
 * Lays a text run out glyph by glyph with FreeType. measure_text adds up advances in font units,
 * each multiplied by the font's pixel factor. draw_text walks the glyph sequence the same way and
 * hands each loaded glyph from the GlyphCache to the band at a caret that only moves right. Both
 * count glyphs that do not advance against max_still_glyphs_per_run, so a run of such marks ends
 * early in both.
 */
#include "printer/rendering/text_drawing.hpp"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "common/utf8.hpp"

namespace velmora::printer {

namespace {

FT_UInt glyph_for(FT_Face face, char32_t c) { return FT_Get_Char_Index(face, c); }  // 0 when unmapped

}  // namespace

std::uint32_t measure_text(const FontFace& font, std::string_view text, float size, std::uint32_t stop_past) {
    const float factor = font.scale_for(size);
    float sum = 0.0f;
    const auto limit = static_cast<float>(stop_past);
    std::size_t still = 0;
    // The limit is tested before each glyph, so the sum can pass stop_past by one glyph. At 30
    // dots a glyph and stop_past 384, the loop ends after 13 glyphs with a sum of 390.
    for (std::size_t pos = 0; pos < text.size() && sum <= limit;) {
        FT_Fixed advance = 0;
        // Advances come in font units (FT_LOAD_NO_SCALE) and are scaled by factor. A failed lookup
        // counts as a zero advance and so as a still glyph.
        if (FT_Get_Advance(font.face(), glyph_for(font.face(), utf8::next(text, pos)), FT_LOAD_NO_SCALE, &advance)) {
            advance = 0;
        }
        if (advance == 0 && ++still > max_still_glyphs_per_run) break;
        sum += factor * static_cast<float>(advance);
    }
    const float width = std::ceil(sum);
    // The negated test also sends NaN to 0, and widths too large for 32 bits saturate.
    if (!(width > 0.0f)) return 0;
    if (width >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(width);
}

void draw_text(CanvasBand& band, const FontFace& font, std::string_view text, std::int32_t x,
               std::int32_t baseline, float size, GlyphCache& glyphs) {
    const float factor = font.scale_for(size);
    float caret = static_cast<float>(x);
    bool first = true;
    // The caret never moves left, so once even the font's leftmost-reaching glyph would start a
    // dot past the right edge, nothing more of the run can land on the paper.
    const float reach_back = factor * static_cast<float>(font.min_x_units());
    const float past_edge = static_cast<float>(band.width) + 1.0f;

    std::size_t still = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // With a band 576 dots wide the cut is at 577. Once the caret plus the scaled leftmost
        // reach gets there, no later glyph can ink any column.
        if (caret + reach_back >= past_edge) break;
        const GlyphShape& glyph = glyphs.shape(font, glyph_for(font.face(), utf8::next(text, pos)), size);
        if ((!glyph.loaded || glyph.advance == 0) && ++still > max_still_glyphs_per_run) break;
        if (!glyph.loaded) {
            first = false;
            continue;
        }
        if (first) {
            // Only the first drawn glyph is pulled left by its bearing, so its ink, not its
            // origin, starts at x.
            caret -= factor * static_cast<float>(glyph.bearing);
            first = false;
        }
        glyphs.draw(band, font, caret, baseline);
        caret += factor * static_cast<float>(glyph.advance);
    }
}

}  // namespace velmora::printer
