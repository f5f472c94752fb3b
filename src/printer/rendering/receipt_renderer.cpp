#include "printer/rendering/receipt_renderer.hpp"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "printer/rendering/font_face.hpp"
#include "printer/rendering/large_buffer.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_markup.hpp"
#include "printer/rendering/text_drawing.hpp"

namespace velmora::printer {

// Regular and bold, parsed from the embedded data by one FreeType instance.
struct ReceiptFonts {
    FreeTypeLibrary library;
    FontFace regular;
    FontFace bold;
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

class Pen {
public:
    Pen(ReceiptCanvas& canvas, const ReceiptFonts& fonts, const GreyImage* logo)
        : canvas_(canvas), fonts_(fonts), logo_(logo) {}

    void operator()(const LogoLine&) {
        // A logo that cannot be decoded is left out; its counted height stays white at the bottom.
        if (!logo_) return;
        const std::int64_t left = (std::int64_t{receipt_width} - logo_->width) / 2;
        // The columns that fall on the paper, the same for every row.
        const std::int64_t first = std::max<std::int64_t>(0, -left);
        const std::int64_t last = std::min<std::int64_t>(logo_->width, std::int64_t{canvas_.width} - left);
        for (std::uint32_t row = 0; row < logo_->height && first < last; ++row) {
            const std::int64_t y = y_ + row;
            if (y < 0 || y >= canvas_.height) continue;
            const std::uint8_t* from = &logo_->grey[std::size_t{row} * logo_->width + static_cast<std::size_t>(first)];
            std::copy(from, from + (last - first),
                      &canvas_.pixels[static_cast<std::size_t>(y) * canvas_.width + static_cast<std::size_t>(left + first)]);
        }
        y_ += std::int64_t{logo_->height} + logo_gap;
    }

    void operator()(const SeparatorLine& line) {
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
                const std::uint32_t width = measure_text(font, line.text, size, receipt_width);
                x = width < receipt_width ? static_cast<std::int32_t>((receipt_width - width) / 2) : 0;
            }
            draw_text(canvas_, font, line.text, x, baseline(static_cast<std::int32_t>(size)), size);
        }
        y_ += line.big ? big_advance : normal_advance;
    }

    void operator()(const ColumnsLine& line) {
        const FontFace& font = line.bold ? fonts_.bold : fonts_.regular;
        const std::int32_t base = baseline(static_cast<std::int32_t>(normal_size));
        draw_text(canvas_, font, line.left, 0, base, normal_size);
        const std::uint32_t width = measure_text(font, line.right, normal_size, receipt_width);
        const std::int32_t x = width <= receipt_width ? static_cast<std::int32_t>(receipt_width - width) : 0;
        draw_text(canvas_, font, line.right, x, base, normal_size);
        y_ += normal_advance;
    }

private:
    std::int32_t baseline(std::int32_t below_top) const {
        return static_cast<std::int32_t>(std::min<std::int64_t>(y_ + below_top, INT32_MAX));
    }

    ReceiptCanvas& canvas_;
    const ReceiptFonts& fonts_;
    const GreyImage* logo_;
    std::int64_t y_ = 0;
};

}  // namespace

ReceiptRenderer::ReceiptRenderer(std::span<const std::uint8_t> logo_png) : logo_png_(logo_png) {}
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
    fonts_ = std::make_unique<ReceiptFonts>(ReceiptFonts{std::move(*library), std::move(*regular), std::move(*bold)});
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

Result<ReceiptCanvas> ReceiptRenderer::render(std::string_view markup) {
    Result<ReceiptFonts*> fonts = this->fonts();
    if (!fonts) return fail(fonts.error());

    std::vector<ReceiptLine> lines;
    std::uint64_t total = bottom_margin;
    bool has_logo = false;
    // Lines are read one by one and counted as they come: every line counts at least 34 dots, so a
    // markup of millions of lines is refused after the first few thousand, before it costs more.
    MarkupLines markup_lines(markup);
    while (const std::optional<std::string_view> raw = markup_lines.next()) {
        ClassifiedLine classified = classify_line(*raw);
        total += classified.height;
        if (total > max_receipt_height)
            return fail("Failed to render receipt: the receipt is longer than " + std::to_string(max_receipt_height) +
                        " dots");
        has_logo = has_logo || std::holds_alternative<LogoLine>(classified.line);
        lines.push_back(std::move(classified.line));
    }

    ReceiptCanvas canvas;
    canvas.height = static_cast<std::uint32_t>(total);
    const std::size_t size = std::size_t{canvas.width} * canvas.height;
    reserve_large(canvas.pixels, size);
    canvas.pixels.assign(size, 255);

    Pen pen(canvas, **fonts, has_logo ? logo() : nullptr);
    for (const ReceiptLine& line : lines) std::visit(pen, line);
    return canvas;
}

}  // namespace velmora::printer
