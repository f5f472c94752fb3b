/*
 * Turns a glyph outline into a box of per-pixel darkening and later subtracts that box from a
 * canvas band. rasterise sizes the box from the outline's bounds and moves the outline so the
 * box's bottom-left corner sits at the origin. It then has FreeType hand each run of covered
 * pixels to add_span_row, which writes into the same GlyphInk through the user pointer. lay_ink
 * can then reuse that ink at any whole-dot position.
 */
#include "printer/rendering/glyph_ink.hpp"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

namespace velmora::printer {
namespace {

// FreeType span callback. The translation and clip box keep y within 0..rows-1 and x within
// 0..columns-1, so the row index and pixel offsets stay inside the box.
void add_span_row(int y, int count, const FT_Span* spans, void* user) {
    auto& ink = *static_cast<GlyphInk*>(user);
    // The rasteriser counts rows upwards from the box bottom; the ink counts them downwards.
    std::uint8_t* row = &ink.darkening[static_cast<std::size_t>(ink.rows - 1 - static_cast<std::uint32_t>(y)) * ink.columns];
    for (int s = 0; s < count; ++s) {
        const std::uint8_t v = darkening_of(static_cast<float>(spans[s].coverage) / 255.0f);
        for (int i = 0; i < spans[s].len; ++i) {
            std::uint8_t& pixel = row[spans[s].x + i];
            // Overlapping spans add up but saturate, for example 200 + 100 gives 255.
            pixel = static_cast<std::uint8_t>(std::min(255, pixel + v));
        }
    }
}

}  // namespace

// Converts coverage to darkening by scaling, clamping and truncating, so 0.5 gives 127.5 and then
// 127.
std::uint8_t darkening_of(float coverage) { return static_cast<std::uint8_t>(std::clamp(coverage * 255.0f, 0.0f, 255.0f)); }

GlyphInk rasterise(FT_LibraryRec_* library, FT_Outline_& outline) {
    GlyphInk ink;
    FT_BBox bounds;
    FT_Outline_Get_BBox(&outline, &bounds);
    // The arithmetic shift floors the 26.6 minimum and +63 rounds the maximum up. For example,
    // xMin -70 gives -2 and xMax 130 gives 3, so the box is 5 columns wide.
    const FT_Pos left = bounds.xMin >> 6;
    const FT_Pos bottom = bounds.yMin >> 6;
    const FT_Pos right = (bounds.xMax + 63) >> 6;
    const FT_Pos top = (bounds.yMax + 63) >> 6;
    // An outline with no area returns ink with zero columns and rows and no pixels.
    if (right <= left || top <= bottom) return ink;
    ink.left = left;
    ink.top = top;
    ink.columns = static_cast<std::uint32_t>(right - left);
    ink.rows = static_cast<std::uint32_t>(top - bottom);
    ink.darkening.assign(std::size_t{ink.columns} * ink.rows, 0);
    // The outline is moved in place and stays moved for the caller.
    FT_Outline_Translate(&outline, -left * 64, -bottom * 64);
    FT_Raster_Params params{};
    params.source = &outline;
    // DIRECT mode sends spans to the callback instead of filling a bitmap, and CLIP drops any part
    // outside clip_box.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = add_span_row;
    params.user = &ink;
    params.clip_box = {0, 0, right - left, top - bottom};
    FT_Outline_Render(library, &outline, &params);
    return ink;
}

void lay_ink(CanvasBand& band, const GlyphInk& ink, std::int64_t right, std::int64_t baseline) {
    const std::int64_t left = ink.left + right;
    // The columns that fall on the paper, the same for every row.
    const std::int64_t first = std::max<std::int64_t>(0, -left);
    const std::int64_t last = std::min<std::int64_t>(ink.columns, std::int64_t{band.width} - left);
    if (first >= last) return;
    // The box's first row lies `ink.top` rows above the baseline, so baseline 100 with top 20
    // starts at canvas row 80.
    const std::int64_t top_row = baseline - ink.top;
    for (std::uint32_t r = 0; r < ink.rows; ++r) {
        std::uint8_t* row = band.row(top_row + r);
        // Rows outside the band come back null and are skipped.
        if (!row) continue;
        std::uint8_t* paper = row + left + first;
        const std::uint8_t* dark = &ink.darkening[std::size_t{r} * ink.columns + static_cast<std::size_t>(first)];
        // Subtraction stops at black, so paper 50 under darkening 80 becomes 0.
        for (std::int64_t i = 0, n = last - first; i < n; ++i) paper[i] = dark[i] > paper[i] ? 0 : static_cast<std::uint8_t>(paper[i] - dark[i]);
    }
}

}  // namespace velmora::printer
