#pragma once
// The glyphs a renderer has drawn, kept so that drawing one again costs no more than laying its
// ink, and the budget that bounds what one receipt may spend on drawing outlines.
//
// A glyph's outline is scaled once per size. Placed at a pen, each point's x is the pen plus the
// point's scaled x, in single precision, rounded to 1/64 dot; two pens a whole number of dots apart
// whose sums for every point fall in the same binary order of magnitude round every point alike,
// moved by those dots, and a moved outline rasterises to the same ink moved. So the ink of each pen
// met is kept (up to `kept_bytes` in all) by the pen's fraction of a dot, and reused at another pen
// with that fraction when the placed points agree: at once where the magnitudes show it, otherwise
// after comparing them.
// Rasterising costs about one unit per outline point, per 8 pixels of the glyph's box, and some
// more for each glyph read from the font and each start of the rasteriser; a receipt may spend
// `budget` units on it. Past the budget a glyph is laid from the kept ink whose
// first point lay nearest (at most half a dot off), and a glyph never drawn is left out.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "printer/rendering/canvas_band.hpp"
#include "printer/rendering/font_face.hpp"
#include "printer/rendering/glyph_ink.hpp"

namespace velmora::printer {

struct DrawingLimits {
    // About 300 ms of rasterising here: some 100,000 glyphs of ordinary text each at a pen met
    // nowhere before in the receipt; a receipt of item lines, whose words and amounts come again
    // at the same fractions of a dot, spends a small part of it even at the canvas bound.
    std::uint64_t budget = 12'000'000;
    std::size_t kept_bytes = std::size_t{4} << 20;
};

// One glyph of one font at one size: its metrics in font units and its outline scaled to dots.
struct GlyphShape {
    bool loaded = false;  // the font could load it
    long advance = 0;     // font units
    long bearing = 0;     // left side bearing, font units
    std::vector<float> x;           // each point's x × scale, in dots
    std::vector<std::int32_t> y;    // each point's y × scale, rounded to 1/64 dot, y up
    std::vector<char> tags;
    std::vector<short> contours;
    int flags = 0;

    bool has_outline() const { return !x.empty() && !contours.empty(); }
};

class GlyphCache {
public:
    explicit GlyphCache(DrawingLimits limits = {});

    // Before each receipt: its budget starts afresh, and kept ink nearly filling its room goes.
    void start_receipt();

    // The shape of `glyph` (0 when unmapped) in `font` at `size`. Valid until the next call.
    const GlyphShape& shape(const FontFace& font, unsigned glyph, float size);

    // Draws a shape that shape() just gave, its pen at `caret`, its baseline on row `baseline`.
    void draw(CanvasBand& band, const FontFace& font, float caret, std::int64_t baseline);

    std::size_t kept_bytes() const { return kept_bytes_; }
    std::uint64_t spent() const { return spent_; }

private:
    // The ink of one placement, with the rounded x of every point that shows where it lay.
    struct Placement {
        float caret;
        std::int32_t magnitude;  // the binary exponent all its points' sums share, or `mixed`
        std::vector<std::int32_t> x;  // 26.6 dots
        GlyphInk ink;
    };
    struct Kept {
        GlyphShape shape;
        float least_x = 0, most_x = 0;  // of shape.x
        std::vector<Placement> placements;
        // By the pen's fraction of a dot (below zero: by the pen itself), a few placements each.
        std::unordered_map<std::uint64_t, std::vector<std::int32_t>> by_pen;
        // The latest placement of each 1/64 dot of the first point's x, for the nearest past the budget.
        std::array<std::int32_t, 64> by_fraction;
    };
    struct Key {
        const FontFace* font;
        unsigned glyph;
        std::uint32_t size_bits;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    static constexpr std::int32_t mixed = INT32_MIN;
    // Pens of one fraction can still round some point differently; a few are enough.
    static constexpr std::size_t max_per_pen = 4;

    bool room_for(std::size_t bytes) const { return kept_bytes_ + bytes <= limits_.kept_bytes; }
    bool within_budget() const { return spent_ < limits_.budget; }
    void place(const GlyphShape& shape, float caret);
    static std::int32_t magnitude(const Kept& kept, float caret);
    const Placement* matching(const Kept& kept, float caret, std::uint64_t pen, std::int32_t magnitude);
    const Placement* nearest(const Kept& kept, std::int32_t first_x, std::int64_t& moved) const;
    void keep(Kept& kept, float caret, std::uint64_t pen, std::int32_t magnitude, GlyphInk ink);

    DrawingLimits limits_;
    std::unordered_map<Key, Kept, KeyHash> kept_;
    std::size_t kept_bytes_ = 0;
    std::uint64_t spent_ = 0;
    // The shape shape() gave last: a kept one, or `loose_` when there was no room to keep it.
    Kept* current_ = nullptr;
    Kept loose_;
    bool placed_ = false;
    std::vector<std::int32_t> placed_x_;  // the current shape's points' x at the pen being drawn
};

}  // namespace velmora::printer
