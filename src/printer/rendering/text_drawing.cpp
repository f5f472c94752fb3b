#include "printer/rendering/text_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "common/utf8.hpp"

namespace velmora::printer {

namespace {

std::int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

FT_UInt glyph_for(FT_Face face, char32_t c) { return FT_Get_Char_Index(face, c); }  // 0 when unmapped

struct GlyphBox {
    ReceiptCanvas* canvas;
    std::int32_t left;
    std::int32_t top;
    int rows;
};

void plot_span_row(int y, int count, const FT_Span* spans, void* user) {
    const auto& box = *static_cast<const GlyphBox*>(user);
    // The rasteriser counts rows upwards from the box bottom; the canvas counts them downwards.
    const std::int32_t gy = box.rows - 1 - y;
    for (int s = 0; s < count; ++s) {
        const float coverage = static_cast<float>(spans[s].coverage) / 255.0f;
        for (int i = 0; i < spans[s].len; ++i) {
            plot_glyph_coverage(*box.canvas, box.left, box.top, spans[s].x + i, gy, coverage);
        }
    }
}

}  // namespace

std::uint32_t measure_text(const FontFace& font, std::string_view text, float size, std::uint32_t stop_past) {
    const float factor = font.scale_for(size);
    float sum = 0.0f;
    const auto limit = static_cast<float>(stop_past);
    std::size_t still = 0;
    for (std::size_t pos = 0; pos < text.size() && sum <= limit;) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(font.face(), glyph_for(font.face(), utf8::next(text, pos)), FT_LOAD_NO_SCALE, &advance)) {
            advance = 0;
        }
        if (advance == 0 && ++still > max_still_glyphs_per_run) break;
        sum += factor * static_cast<float>(advance);
    }
    const float width = std::ceil(sum);
    if (!(width > 0.0f)) return 0;
    if (width >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(width);
}

void plot_glyph_coverage(ReceiptCanvas& canvas, std::int32_t box_left, std::int32_t box_top, std::int32_t gx,
                         std::int32_t gy, float coverage) {
    const std::int64_t px = std::int64_t{box_left} + gx;
    const std::int64_t py = std::int64_t{box_top} + gy;
    if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) return;
    const auto v = static_cast<std::uint8_t>(std::clamp(coverage * 255.0f, 0.0f, 255.0f));
    std::uint8_t& pixel = canvas.pixels[static_cast<std::size_t>(py) * canvas.width + static_cast<std::size_t>(px)];
    pixel = v > pixel ? 0 : static_cast<std::uint8_t>(pixel - v);
}

void draw_text(ReceiptCanvas& canvas, const FontFace& font, std::string_view text, std::int32_t x,
               std::int32_t baseline, float size) {
    FT_Face face = font.face();
    const float factor = font.scale_for(size);
    float caret = static_cast<float>(x);
    // The baseline is a whole row; kept out of the float math so tall receipts keep their precision.
    const FT_Pos base64 = FT_Pos{baseline} * 64;
    std::vector<FT_Vector> points;
    bool first = true;
    // The caret never moves left, so once even the font's leftmost-reaching glyph would start a
    // dot past the right edge, nothing more of the run can land on the paper.
    const float reach_back = factor * static_cast<float>(font.min_x_units());
    const float past_edge = static_cast<float>(canvas.width) + 1.0f;

    std::size_t still = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (caret + reach_back >= past_edge) break;
        const FT_UInt glyph = glyph_for(face, utf8::next(text, pos));
        const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0;
        if ((!loaded || face->glyph->metrics.horiAdvance == 0) && ++still > max_still_glyphs_per_run) break;
        if (!loaded) {
            first = false;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        if (first) {
            caret -= factor * static_cast<float>(slot->metrics.horiBearingX);
            first = false;
        }
        const FT_Outline& source = slot->outline;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && source.n_points > 0 && source.n_contours > 0) {
            // Place the scaled outline in 26.6 canvas units with y pointing up (y_up = -canvas y).
            points.resize(static_cast<std::size_t>(source.n_points));
            for (std::size_t i = 0; i < points.size(); ++i) {
                const float cx = caret + factor * static_cast<float>(source.points[i].x);
                const float uy = factor * static_cast<float>(source.points[i].y);
                points[i] = {static_cast<FT_Pos>(std::lround(cx * 64.0f)),
                             static_cast<FT_Pos>(std::lround(uy * 64.0f)) - base64};
            }
            FT_Outline outline = source;
            outline.points = points.data();

            FT_BBox bounds;
            FT_Outline_Get_BBox(&outline, &bounds);
            const FT_Pos left = bounds.xMin >> 6;
            const FT_Pos bottom = bounds.yMin >> 6;
            const FT_Pos right = (bounds.xMax + 63) >> 6;
            const FT_Pos top = (bounds.yMax + 63) >> 6;
            if (right > left && top > bottom) {
                FT_Outline_Translate(&outline, -left * 64, -bottom * 64);
                GlyphBox box{&canvas, saturate_i32(static_cast<double>(left)), saturate_i32(-static_cast<double>(top)),
                             static_cast<int>(top - bottom)};
                FT_Raster_Params params{};
                params.source = &outline;
                params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
                params.gray_spans = plot_span_row;
                params.user = &box;
                params.clip_box = {0, 0, right - left, top - bottom};
                FT_Outline_Render(font.library(), &outline, &params);
            }
        }
        caret += factor * static_cast<float>(slot->metrics.horiAdvance);
    }
}

}  // namespace velmora::printer
