#include "printer/rendering/glyph_cache.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace velmora::printer {
namespace {

constexpr std::int32_t none = -1;
// What rasterising a glyph costs, in units of what one outline point costs: about as much for
// every 8 pixels of its box, 64 for the rasteriser's own start, 48 for reading a glyph's outline
// from the font.
constexpr std::uint64_t pixels_per_unit = 8;
constexpr std::uint64_t units_per_raster = 64;
constexpr std::uint64_t units_per_load = 48;

// std::lround(dots × 64), without the library call where the pen is, a few thousand dots at most.
std::int32_t to_26_6(float dots) {
    const float v = dots * 64.0f;
    // From 2^23 on a float is a whole number already (and the arithmetic below would not be exact).
    if (!(std::fabs(v) < 8388608.0f)) return static_cast<std::int32_t>(std::clamp<long>(std::lround(v), INT32_MIN, INT32_MAX));
    const auto whole = static_cast<std::int32_t>(v);  // toward zero
    const float rest = v - static_cast<float>(whole);  // exact
    return whole + (rest >= 0.5f) - (rest <= -0.5f);
}

GlyphShape load_shape(const FontFace& font, unsigned glyph, float size) {
    GlyphShape shape;
    FT_Face face = font.face();
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return shape;
    const FT_GlyphSlot slot = face->glyph;
    shape.loaded = true;
    shape.advance = slot->metrics.horiAdvance;
    shape.bearing = slot->metrics.horiBearingX;
    const FT_Outline& outline = slot->outline;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || outline.n_points <= 0 || outline.n_contours <= 0) return shape;
    const float factor = font.scale_for(size);
    const auto points = static_cast<std::size_t>(outline.n_points);
    shape.x.resize(points);
    shape.y.resize(points);
    for (std::size_t i = 0; i < points; ++i) {
        shape.x[i] = factor * static_cast<float>(outline.points[i].x);
        shape.y[i] = static_cast<std::int32_t>(std::lround(factor * static_cast<float>(outline.points[i].y) * 64.0f));
    }
    shape.tags.assign(outline.tags, outline.tags + points);
    shape.contours.assign(outline.contours, outline.contours + outline.n_contours);
    shape.flags = outline.flags;
    return shape;
}

// Only what laying out a run needs, for a glyph that will not be drawn: no outline is read.
GlyphShape load_metrics(const FontFace& font, unsigned glyph) {
    GlyphShape shape;
    FT_Fixed advance = 0;
    shape.loaded = FT_Get_Advance(font.face(), glyph, FT_LOAD_NO_SCALE, &advance) == 0;
    shape.advance = shape.loaded ? advance : 0;
    return shape;
}

std::size_t shape_bytes(const GlyphShape& shape) {
    return sizeof(GlyphShape) + 64 + shape.x.size() * (sizeof(float) + sizeof(std::int32_t) + 1) +
           shape.contours.size() * sizeof(short);
}

// Placements at pens with the same key can share ink: a pen at or above zero by its fraction of a
// dot (exact: c - floor(c) loses nothing there), one below zero by itself.
std::uint64_t pen_key(float caret) {
    if (caret >= 0.0f) return std::bit_cast<std::uint32_t>(caret - std::floor(caret));
    return (std::uint64_t{1} << 32) | std::bit_cast<std::uint32_t>(caret);
}

}  // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.font);
    h = (h ^ k.glyph) * 0x9E3779B97F4A7C15ull;
    return (h ^ k.size_bits) * 0x9E3779B97F4A7C15ull;
}

GlyphCache::GlyphCache(DrawingLimits limits) : limits_(limits) {}

void GlyphCache::start_receipt() {
    spent_ = 0;
    if (kept_bytes_ > limits_.kept_bytes / 4 * 3) {
        kept_.clear();
        kept_bytes_ = 0;
    }
}

const GlyphShape& GlyphCache::shape(const FontFace& font, unsigned glyph, float size) {
    placed_ = false;
    const Key key{&font, glyph, std::bit_cast<std::uint32_t>(size)};
    if (auto it = kept_.find(key); it != kept_.end()) {
        current_ = &it->second;
        return current_->shape;
    }
    current_ = &loose_;
    loose_.placements.clear();
    loose_.by_pen.clear();
    loose_.by_fraction.fill(none);
    // Past the budget with no room to keep it, an outline would be read for every draw: only the
    // metrics are, and the glyph is left out.
    if (!room_for(sizeof(GlyphShape) + 64) && !within_budget()) {
        loose_.shape = load_metrics(font, glyph);
        return loose_.shape;
    }
    loose_.shape = load_shape(font, glyph, size);
    spent_ += units_per_load + loose_.shape.x.size();
    if (loose_.shape.has_outline()) {
        const auto [least, most] = std::minmax_element(loose_.shape.x.begin(), loose_.shape.x.end());
        loose_.least_x = *least;
        loose_.most_x = *most;
    }
    if (const std::size_t bytes = shape_bytes(loose_.shape); room_for(bytes)) {
        auto [it, added] = kept_.emplace(key, std::move(loose_));
        kept_bytes_ += bytes;
        current_ = &it->second;
        loose_ = Kept{};
    }
    return current_->shape;
}

void GlyphCache::place(const GlyphShape& shape, float caret) {
    if (placed_) return;
    placed_x_.resize(shape.x.size());
    for (std::size_t i = 0; i < shape.x.size(); ++i) placed_x_[i] = to_26_6(caret + shape.x[i]);
    placed_ = true;
}

// The exponent e with every sum caret + x in [2^e, 2^(e+1)), or `mixed`. Within one such range the
// sums are rounded to the same grid, which a whole number of dots keeps its place on.
std::int32_t GlyphCache::magnitude(const Kept& kept, float caret) {
    const float least = caret + kept.least_x;
    const float most = caret + kept.most_x;
    if (!(least > 0.0f)) return mixed;
    const int e = std::ilogb(least);
    return e == std::ilogb(most) && e <= 20 ? e : mixed;
}

const GlyphCache::Placement* GlyphCache::matching(const Kept& kept, float caret, std::uint64_t pen, std::int32_t magnitude) {
    const auto found = kept.by_pen.find(pen);
    if (found == kept.by_pen.end()) return nullptr;
    for (const std::int32_t at : found->second) {
        const Placement& p = kept.placements[static_cast<std::size_t>(at)];
        if (p.caret == caret || (magnitude != mixed && p.magnitude == magnitude)) return &p;
        place(kept.shape, caret);
        const std::int32_t moved = placed_x_[0] - p.x[0];
        bool same = moved % 64 == 0;
        for (std::size_t i = 0; i < p.x.size(); ++i) same &= placed_x_[i] - p.x[i] == moved;
        if (same) return &p;
    }
    return nullptr;
}

void GlyphCache::keep(Kept& kept, float caret, std::uint64_t pen, std::int32_t magnitude, GlyphInk ink) {
    if (&kept == &loose_) return;
    std::vector<std::int32_t>& same_pen = kept.by_pen[pen];
    const std::size_t bytes = sizeof(Placement) + 64 + sizeof(std::int32_t) * (placed_x_.size() + 1) + ink.darkening.size();
    if (same_pen.size() == max_per_pen || !room_for(bytes)) return;
    kept_bytes_ += bytes;
    const auto at = static_cast<std::int32_t>(kept.placements.size());
    same_pen.push_back(at);
    kept.by_fraction[static_cast<std::size_t>(placed_x_[0] & 63)] = at;
    kept.placements.push_back(Placement{caret, magnitude, placed_x_, std::move(ink)});
}

const GlyphCache::Placement* GlyphCache::nearest(const Kept& kept, std::int32_t first_x, std::int64_t& moved) const {
    for (std::int32_t off = 0; off <= 32; ++off) {
        for (const std::int32_t fraction : {(first_x + off) & 63, (first_x - off) & 63}) {
            const std::int32_t at = kept.by_fraction[static_cast<std::size_t>(fraction)];
            if (at == none) continue;
            const Placement& p = kept.placements[static_cast<std::size_t>(at)];
            moved = (std::int64_t{first_x} - p.x[0] + 32) >> 6;  // whole dots, rounded
            return &p;
        }
    }
    return nullptr;
}

void GlyphCache::draw(CanvasBand& band, const FontFace& font, float caret, std::int64_t baseline) {
    Kept& kept = *current_;
    const GlyphShape& shape = kept.shape;
    if (!shape.has_outline()) return;
    const std::uint64_t pen = pen_key(caret);
    const std::int32_t magnitude = this->magnitude(kept, caret);
    const std::int32_t first_x = to_26_6(caret + shape.x[0]);
    if (const Placement* same = matching(kept, caret, pen, magnitude)) {
        lay_ink(band, same->ink, (first_x - same->x[0]) / 64, baseline);
        return;
    }
    if (within_budget()) {
        place(shape, caret);
        std::vector<FT_Vector> points(shape.x.size());
        for (std::size_t i = 0; i < points.size(); ++i) points[i] = {placed_x_[i], shape.y[i]};
        FT_Outline outline{};
        outline.n_points = static_cast<short>(points.size());
        outline.n_contours = static_cast<short>(shape.contours.size());
        outline.points = points.data();
        outline.tags = const_cast<char*>(shape.tags.data());
        outline.contours = const_cast<short*>(shape.contours.data());
        outline.flags = shape.flags;
        GlyphInk ink = rasterise(font.library(), outline);
        spent_ += units_per_raster + shape.x.size() + std::uint64_t{ink.columns} * ink.rows / pixels_per_unit;
        lay_ink(band, ink, 0, baseline);
        keep(kept, caret, pen, magnitude, std::move(ink));
        return;
    }
    std::int64_t moved = 0;
    if (const Placement* near = nearest(kept, first_x, moved)) lay_ink(band, near->ink, moved, baseline);
}

}  // namespace velmora::printer
