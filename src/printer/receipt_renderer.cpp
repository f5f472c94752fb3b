/*
 * Turns receipt markup into a grey canvas in two passes: every markup line is classified and their
 * heights summed to size a white canvas, then a Pen visits the lines in order, drawing each at a
 * running y and advancing it. The FreeType library and both embedded faces are loaded first and
 * must stay alive while the Pen draws. Where lines land depends only on the Pen's own advances, so
 * drawing never reallocates the canvas; logo pixels outside it are skipped.
 */
#include "printer/receipt_renderer.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "printer/embedded_assets.hpp"
#include "printer/font_face.hpp"
#include "printer/logo_image.hpp"
#include "printer/receipt_markup.hpp"
#include "printer/text_drawing.hpp"

namespace velmora::printer {

namespace {

// White rows added below the summed line heights.
constexpr std::uint32_t bottom_margin = 5;
constexpr float normal_size = 28.0f;
constexpr float big_size = 38.0f;
constexpr float separator_size = 22.4f;
constexpr std::size_t separator_length = 60;
constexpr std::int32_t separator_baseline = 16;
constexpr std::int32_t normal_advance = 34;
constexpr std::int32_t big_advance = 46;
constexpr std::int32_t logo_gap = 10;

struct Fonts {
    const FontFace& regular;
    const FontFace& bold;
};

class Pen {
public:
    Pen(ReceiptCanvas& canvas, const Fonts& fonts) : canvas_(canvas), fonts_(fonts) {}

    void operator()(const LogoLine&) {
        // A logo that cannot be decoded is left out; its counted height stays white at the bottom.
        Result<GreyImage> logo = render_logo(logo_png_data());
        if (!logo) return;
        // Signed, so a logo wider than the paper gets a negative left and its outer columns are
        // clipped; a 400-dot logo on 576 dots gets left = 88.
        const std::int64_t left = (std::int64_t{receipt_width} - logo->width) / 2;
        for (std::uint32_t row = 0; row < logo->height; ++row) {
            const std::int64_t y = y_ + row;
            if (y < 0 || y >= canvas_.height) continue;
            for (std::uint32_t col = 0; col < logo->width; ++col) {
                const std::int64_t x = left + col;
                if (x < 0 || x >= canvas_.width) continue;
                canvas_.pixels[static_cast<std::size_t>(y) * canvas_.width + static_cast<std::size_t>(x)] =
                    logo->grey[std::size_t{row} * logo->width + col];
            }
        }
        // Only a decoded logo moves the pen, by its height plus a 10-row gap.
        y_ += std::int64_t{logo->height} + logo_gap;
    }

    void operator()(const SeparatorLine& line) {
        // Sixty copies of the separator character at 22.4 px from the left edge, baseline 16 rows
        // below the line's top.
        draw_text(canvas_, fonts_.regular, std::string(separator_length, line.ch), 0, baseline(separator_baseline),
                  separator_size);
        y_ += normal_advance;
    }

    void operator()(const TextLine& line) {
        // An empty text line (only tags) still moves the pen: it prints as a blank line where it
        // stands, instead of leaving its counted height as white paper after the cut.
        if (!line.text.empty()) {
            const float size = line.big ? big_size : normal_size;
            const FontFace& font = line.bold ? fonts_.bold : fonts_.regular;
            std::int32_t x = 0;
            if (line.center) {
                const std::uint32_t width = measure_text(font, line.text, size);
                // Text 300 dots wide gets x = (576 − 300) / 2 = 138; text as wide as the paper or
                // wider starts at 0.
                x = width < receipt_width ? static_cast<std::int32_t>((receipt_width - width) / 2) : 0;
            }
            // The baseline sits one font size below the line's top, e.g. 28 rows for normal text.
            draw_text(canvas_, font, line.text, x, baseline(static_cast<std::int32_t>(size)), size);
        }
        y_ += line.big ? big_advance : normal_advance;
    }

    void operator()(const ColumnsLine& line) {
        const FontFace& font = line.bold ? fonts_.bold : fonts_.regular;
        const std::int32_t base = baseline(static_cast<std::int32_t>(normal_size));
        draw_text(canvas_, font, line.left, 0, base, normal_size);
        const std::uint32_t width = measure_text(font, line.right, normal_size);
        // The right column ends at the paper's edge: 100 dots wide gives x = 476. Wider than the
        // paper it starts at 0, drawn over the left text on the same baseline.
        const std::int32_t x = width <= receipt_width ? static_cast<std::int32_t>(receipt_width - width) : 0;
        draw_text(canvas_, font, line.right, x, base, normal_size);
        y_ += normal_advance;
    }

private:
    std::int32_t baseline(std::int32_t below_top) const {
        // y_ is 64-bit and may grow past int32 on a very tall receipt; the clamp keeps the value
        // passed to draw_text from wrapping negative.
        return static_cast<std::int32_t>(std::min<std::int64_t>(y_ + below_top, INT32_MAX));
    }

    ReceiptCanvas& canvas_;
    const Fonts& fonts_;
    std::int64_t y_ = 0;
};

}  // namespace

Result<ReceiptCanvas> render_receipt(std::string_view markup) {
    Result<FreeTypeLibrary> library = open_freetype();
    if (!library) return fail(library.error());
    Result<FontFace> regular = FontFace::load(library->get(), regular_font_data());
    if (!regular) return fail(regular.error());
    Result<FontFace> bold = FontFace::load(library->get(), bold_font_data());
    if (!bold) return fail(bold.error());

    std::vector<ReceiptLine> lines;
    std::uint64_t total = 0;
    for (const std::string_view raw : split_markup_lines(markup)) {
        ClassifiedLine classified = classify_line(raw);
        // Summed in 64 bits so many lines cannot overflow the total before it is clamped.
        total += classified.height;
        lines.push_back(std::move(classified.line));
    }

    ReceiptCanvas canvas;
    // Height is the summed line heights plus the margin, capped at UINT32_MAX; every pixel starts
    // white (255).
    canvas.height = static_cast<std::uint32_t>(std::min<std::uint64_t>(total + bottom_margin, UINT32_MAX));
    canvas.pixels.assign(std::size_t{canvas.width} * canvas.height, 255);

    // Locals are destroyed in reverse order, so both faces are released before the library they
    // were opened from.
    const Fonts fonts{*regular, *bold};
    Pen pen(canvas, fonts);
    // std::visit calls the Pen overload matching each line's alternative, in markup order.
    for (const ReceiptLine& line : lines) std::visit(pen, line);
    return canvas;
}

}  // namespace velmora::printer
