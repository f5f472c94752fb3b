#include "printer/rendering/receipt_renderer.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "printer/rendering/canvas_band.hpp"
#include "printer/rendering/font_face.hpp"
#include "printer/rendering/large_buffer.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_markup.hpp"
#include "printer/rendering/text_drawing.hpp"

namespace velmora::printer {

// Regular and bold, parsed from the embedded data by one FreeType instance, and their glyphs drawn.
struct ReceiptFonts {
    FreeTypeLibrary library;
    FontFace regular;
    FontFace bold;
    GlyphCache glyphs;
};

namespace {

constexpr std::uint32_t bottom_margin = 5;
constexpr float normal_size = 28.0f;
constexpr float big_size = 38.0f;
constexpr float separator_size = 22.4f;
constexpr std::size_t separator_length = 60;
constexpr std::int32_t separator_baseline = 16;
constexpr std::int32_t normal_advance = 34;
constexpr std::int32_t big_advance = 46;
constexpr std::int32_t logo_gap = 10;
// Rows drawn before they are handed on: several lines, the tallest (a logo) with room to spare.
constexpr std::uint32_t band_rows = 512;

// A kind of text line: its font, its size, and its baseline below the pen.
struct TextPlace {
    const FontFace* font;
    float size;
    std::int32_t baseline;
};

// Draws the lines in order into a band of rows that follows the pen down the paper. A line can
// touch rows from a little above its pen (tall glyphs) to a little below its advance (descenders,
// marks); before each line, the rows above what any line from here on can reach are final and go
// on to `out`, so every row gets exactly the strokes, in the same order, that it would get on a
// whole canvas.
class Pen {
public:
    Pen(CanvasRows& out, std::uint32_t height, ReceiptFonts& fonts, const GreyImage* logo)
        : out_(out), fonts_(fonts), logo_(logo), pixels_(std::size_t{std::min(height, band_rows)} * receipt_width, 255) {
        band_ = CanvasBand{pixels_.data(), receipt_width, height, 0, std::min(height, band_rows)};
        for (const TextPlace& place : places()) reach_up_ = std::max(reach_up_, place.font->rows_above(place.size) - place.baseline);
    }

    void operator()(const LogoLine&) {
        // A logo that cannot be decoded is left out; its counted height stays white at the bottom.
        if (!logo_) return;
        follow(y_ + logo_->height);
        const std::int64_t left = (std::int64_t{receipt_width} - logo_->width) / 2;
        // The columns that fall on the paper, the same for every row.
        const std::int64_t first = std::max<std::int64_t>(0, -left);
        const std::int64_t last = std::min<std::int64_t>(logo_->width, std::int64_t{band_.width} - left);
        for (std::uint32_t row = 0; row < logo_->height && first < last; ++row) {
            std::uint8_t* paper = band_.row(y_ + row);
            if (!paper) continue;
            const std::uint8_t* from = &logo_->grey[std::size_t{row} * logo_->width + static_cast<std::size_t>(first)];
            std::copy(from, from + (last - first), paper + left + first);
        }
        y_ += std::int64_t{logo_->height} + logo_gap;
    }

    void operator()(const SeparatorLine& line) {
        text(separator(), std::string(separator_length, line.ch), 0);
        y_ += normal_advance;
    }

    void operator()(const TextLine& line) {
        // An empty text line (only tags) still moves the pen: it prints as a blank line where it
        // stands, instead of leaving its counted height as white paper after the cut.
        if (!line.text.empty()) {
            const TextPlace place = line.big ? big() : line.bold ? bold() : regular();
            std::int32_t x = 0;
            if (line.center) {
                const std::uint32_t width = measure_text(*place.font, line.text, place.size, receipt_width);
                x = width < receipt_width ? static_cast<std::int32_t>((receipt_width - width) / 2) : 0;
            }
            text(place, line.text, x);
        }
        y_ += line.big ? big_advance : normal_advance;
    }

    void operator()(const ColumnsLine& line) {
        const TextPlace place = line.bold ? bold() : regular();
        text(place, line.left, 0);
        const std::uint32_t width = measure_text(*place.font, line.right, normal_size, receipt_width);
        text(place, line.right, width <= receipt_width ? static_cast<std::int32_t>(receipt_width - width) : 0);
        y_ += normal_advance;
    }

    // The rows still held, then white paper down to the canvas's height.
    void finish() {
        const std::int64_t held_end = std::min<std::int64_t>(band_.top + band_.rows, band_.height);
        hand_on(held_end);
        std::fill(pixels_.begin(), pixels_.end(), 255);
        for (std::int64_t y = held_end; y < band_.height;) {
            const std::int64_t rows = std::min<std::int64_t>(band_.rows, band_.height - y);
            out_.take(std::span<const std::uint8_t>(pixels_.data(), static_cast<std::size_t>(rows) * receipt_width));
            y += rows;
        }
    }

private:
    TextPlace regular() const { return {&fonts_.regular, normal_size, static_cast<std::int32_t>(normal_size)}; }
    TextPlace bold() const { return {&fonts_.bold, normal_size, static_cast<std::int32_t>(normal_size)}; }
    TextPlace big() const { return {&fonts_.bold, big_size, static_cast<std::int32_t>(big_size)}; }
    TextPlace separator() const { return {&fonts_.regular, separator_size, separator_baseline}; }
    std::vector<TextPlace> places() const { return {regular(), bold(), big(), separator()}; }

    void text(const TextPlace& place, const std::string& text, std::int32_t x) {
        if (text.empty()) return;
        const std::int64_t base = y_ + place.baseline;
        follow(base + place.font->rows_below(place.size));
        draw_text(band_, *place.font, text, x, static_cast<std::int32_t>(std::min<std::int64_t>(base, INT32_MAX)), place.size,
                  fonts_.glyphs);
    }

    // Makes room in the band down to row `bottom` for a line at the pen: the rows above the pen's
    // reach are done (no later line starts higher) and go on.
    void follow(std::int64_t bottom) {
        if (bottom <= band_.top + band_.rows) return;
        const std::int64_t done = std::clamp<std::int64_t>(y_ - reach_up_, band_.top, band_.top + band_.rows);
        hand_on(done);
        const std::size_t kept = static_cast<std::size_t>(band_.top + band_.rows - done) * receipt_width;
        std::memmove(pixels_.data(), pixels_.data() + (pixels_.size() - kept), kept);
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(kept), pixels_.end(), 255);
        band_.top = done;
    }

    // Hands on the band's rows above canvas row `end`.
    void hand_on(std::int64_t end) {
        const std::int64_t last = std::min<std::int64_t>(end, band_.height);
        if (last > band_.top)
            out_.take(std::span<const std::uint8_t>(pixels_.data(), static_cast<std::size_t>(last - band_.top) * receipt_width));
    }

    CanvasRows& out_;
    ReceiptFonts& fonts_;
    const GreyImage* logo_;
    std::vector<std::uint8_t> pixels_;
    CanvasBand band_;
    std::int32_t reach_up_ = 0;  // rows above its pen the highest-reaching line can touch
    std::int64_t y_ = 0;
};

// The rows into one canvas.
class WholeCanvas : public CanvasRows {
public:
    explicit WholeCanvas(ReceiptCanvas& canvas) : canvas_(canvas) {}
    Result<void> begin(std::uint32_t height) override {
        canvas_.height = height;
        reserve_large(canvas_.pixels, std::size_t{canvas_.width} * height);
        return {};
    }
    void take(std::span<const std::uint8_t> rows) override { canvas_.pixels.insert(canvas_.pixels.end(), rows.begin(), rows.end()); }

private:
    ReceiptCanvas& canvas_;
};

}  // namespace

ReceiptRenderer::ReceiptRenderer(std::span<const std::uint8_t> logo_png, DrawingLimits limits)
    : logo_png_(logo_png), limits_(limits) {}
ReceiptRenderer::ReceiptRenderer(ReceiptRenderer&&) noexcept = default;
ReceiptRenderer& ReceiptRenderer::operator=(ReceiptRenderer&&) noexcept = default;
ReceiptRenderer::~ReceiptRenderer() = default;

Result<ReceiptFonts*> ReceiptRenderer::fonts() {
    if (fonts_) return fonts_.get();
    Result<FreeTypeLibrary> library = open_freetype();
    if (!library) return fail(library.error());
    Result<FontFace> regular = FontFace::load(library->get(), regular_font_data());
    if (!regular) return fail(regular.error());
    Result<FontFace> bold = FontFace::load(library->get(), bold_font_data());
    if (!bold) return fail(bold.error());
    fonts_ = std::make_unique<ReceiptFonts>(
        ReceiptFonts{std::move(*library), std::move(*regular), std::move(*bold), GlyphCache(limits_)});
    return fonts_.get();
}

const GreyImage* ReceiptRenderer::logo() {
    if (!logo_) {
        // "Failed to load logo: …" reaches nobody: the receipt prints without it.
        Result<GreyImage> decoded = render_logo(logo_png_);
        logo_.emplace(decoded ? std::optional<GreyImage>(std::move(*decoded)) : std::nullopt);
    }
    return *logo_ ? &**logo_ : nullptr;
}

Result<void> ReceiptRenderer::draw(std::string_view markup, CanvasRows& out) {
    Result<ReceiptFonts*> fonts = this->fonts();
    if (!fonts) return fail(fonts.error());

    // Lines are read one by one and counted as they come: every line counts at least 34 dots, so a
    // markup of millions of lines is refused after the first few thousand, before it costs more.
    std::uint64_t total = bottom_margin;
    bool has_logo = false;
    MarkupLines counting(markup);
    while (const std::optional<std::string_view> raw = counting.next()) {
        ClassifiedLine classified = classify_line(*raw);
        total += classified.height;
        if (total > max_receipt_height)
            return fail("Failed to render receipt: the receipt is longer than " + std::to_string(max_receipt_height) +
                        " dots");
        has_logo = has_logo || std::holds_alternative<LogoLine>(classified.line);
    }
    const auto height = static_cast<std::uint32_t>(total);
    if (Result<void> begun = out.begin(height); !begun) return begun;

    (*fonts)->glyphs.start_receipt();
    Pen pen(out, height, **fonts, has_logo ? logo() : nullptr);
    MarkupLines drawing(markup);
    while (const std::optional<std::string_view> raw = drawing.next()) std::visit(pen, classify_line(*raw).line);
    pen.finish();
    return {};
}

Result<ReceiptCanvas> ReceiptRenderer::render(std::string_view markup) {
    ReceiptCanvas canvas;
    WholeCanvas whole(canvas);
    if (Result<void> drawn = draw(markup, whole); !drawn) return fail(drawn.error());
    return canvas;
}

std::uint64_t ReceiptRenderer::glyph_budget_spent() const { return fonts_ ? fonts_->glyphs.spent() : 0; }
std::size_t ReceiptRenderer::glyph_bytes_kept() const { return fonts_ ? fonts_->glyphs.kept_bytes() : 0; }

}  // namespace velmora::printer
