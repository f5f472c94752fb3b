#pragma once
// Receipt markup → grey canvas 576 dots wide, with the embedded fonts and logo.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.hpp"
#include "printer/rendering/embedded_assets.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_canvas.hpp"

namespace velmora::printer {

// The tallest canvas drawn (about 25 m of paper, 110 MiB of canvas); a taller receipt is refused
// before anything is allocated for it.
inline constexpr std::uint32_t max_receipt_height = 200'000;

struct ReceiptFonts;

// Keeps what every receipt needs: the fonts, parsed on the first receipt, and the logo, decoded and
// fitted on the first logo line. FreeType faces are not thread-safe: one thread at a time.
class ReceiptRenderer {
public:
    // `logo_png` must outlive the renderer (the embedded logo does).
    explicit ReceiptRenderer(std::span<const std::uint8_t> logo_png = logo_png_data());
    ReceiptRenderer(ReceiptRenderer&&) noexcept;
    ReceiptRenderer& operator=(ReceiptRenderer&&) noexcept;
    ~ReceiptRenderer();

    // The canvas; or "Failed to load font: " + the parser's text; or, for a receipt taller than
    // max_receipt_height, "Failed to render receipt: the receipt is longer than 200000 dots".
    Result<ReceiptCanvas> render(std::string_view markup);

private:
    Result<ReceiptFonts*> fonts();
    // Null when the logo cannot be decoded: its lines are left out.
    const GreyImage* logo();

    std::span<const std::uint8_t> logo_png_;
    std::unique_ptr<ReceiptFonts> fonts_;
    std::optional<std::optional<GreyImage>> logo_;  // outer: tried yet; inner: decoded
};

}  // namespace velmora::printer
