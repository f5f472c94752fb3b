#pragma once
// Receipt markup → grey canvas 576 dots wide, with the embedded fonts and logo.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.hpp"
#include "printer/rendering/embedded_assets.hpp"
#include "printer/rendering/glyph_cache.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

// The tallest canvas drawn (about 25 m of paper); a taller receipt is refused before anything is
// drawn.
inline constexpr std::uint32_t max_receipt_height = 200'000;

// Takes a canvas row by row, top to bottom, each row once, as the drawing finishes it.
class CanvasRows {
public:
    virtual ~CanvasRows() = default;
    // The canvas's height, before any row; a failure stops the drawing with its text.
    virtual Result<void> begin(std::uint32_t height) = 0;
    // The next rows, receipt_width grey values each.
    virtual void take(std::span<const std::uint8_t> rows) = 0;
};

struct ReceiptFonts;

// Keeps what every receipt needs: the fonts, parsed on the first receipt, the glyphs drawn, and the
// logo, decoded and fitted on the first logo line. FreeType faces are not thread-safe: one thread
// at a time.
class ReceiptRenderer {
public:
    // `logo_png` must outlive the renderer (the embedded logo does).
    explicit ReceiptRenderer(std::span<const std::uint8_t> logo_png = logo_png_data(), DrawingLimits limits = {});
    ReceiptRenderer(ReceiptRenderer&&) noexcept;
    ReceiptRenderer& operator=(ReceiptRenderer&&) noexcept;
    ~ReceiptRenderer();

    // Draws the receipt through a band of rows and hands them to `out` as they are done, so a long
    // receipt never holds its whole grey canvas. Fails with "Failed to load font: " + the parser's
    // text; for a receipt taller than max_receipt_height with "Failed to render receipt: the
    // receipt is longer than 200000 dots", before `out` hears of it; or with `out`'s own failure.
    Result<void> draw(std::string_view markup, CanvasRows& out);

    // The whole canvas at once (as draw gives it, row for row).
    Result<ReceiptCanvas> render(std::string_view markup);

    // What the glyphs of the receipt drawn last spent of its budget, and the bytes of glyphs kept.
    std::uint64_t glyph_budget_spent() const;
    std::size_t glyph_bytes_kept() const;

private:
    Result<ReceiptFonts*> fonts();
    // Null when the logo cannot be decoded: its lines are left out.
    const GreyImage* logo();

    std::span<const std::uint8_t> logo_png_;
    DrawingLimits limits_;
    std::unique_ptr<ReceiptFonts> fonts_;
    std::optional<std::optional<GreyImage>> logo_;  // outer: tried yet; inner: decoded
};

}  // namespace velmora::printer
