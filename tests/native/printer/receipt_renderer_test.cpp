#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "canvas_ink.hpp"
#include "printer/rendering/embedded_assets.hpp"
#include "printer/rendering/font_face.hpp"
#include "printer/rendering/glyph_ink.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_renderer.hpp"
#include "printer/rendering/text_drawing.hpp"

namespace velmora::printer {
namespace {

using testing::ink_box;

ReceiptCanvas render(std::string_view markup) {
    Result<ReceiptCanvas> canvas = ReceiptRenderer().render(markup);
    EXPECT_TRUE(canvas.ok()) << (canvas.ok() ? "" : canvas.error());
    return canvas.ok() ? std::move(*canvas) : ReceiptCanvas{};
}

struct Fonts {
    FreeTypeLibrary library = open_freetype().value();
    FontFace regular = FontFace::load(library.get(), regular_font_data()).value();
    FontFace bold = FontFace::load(library.get(), bold_font_data()).value();
};

struct SizeCase {
    const char* markup;
    std::uint32_t height;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << '"' << c.markup << '"'; }

class CanvasHeight : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CanvasHeight, CountsEveryLinePlusFive) {
    const ReceiptCanvas canvas = render(GetParam().markup);
    EXPECT_EQ(canvas.width, 576u);
    EXPECT_EQ(canvas.height, GetParam().height) << GetParam().markup;
    EXPECT_EQ(canvas.pixels.size(), std::size_t{576} * canvas.height);
}

INSTANTIATE_TEST_SUITE_P(Mixes, CanvasHeight,
                         ::testing::Values(SizeCase{"", 5}, SizeCase{"\n", 39}, SizeCase{"#LOGO#", 155},
                                           SizeCase{"A\nB\n", 73}, SizeCase{"#BIG#A", 51},
                                           SizeCase{"#J##BIG#A\tB", 51}, SizeCase{"===========\n#LOGO#\nA", 223},
                                           SizeCase{"A\r\nB\r\n", 73}));

TEST(Renderer, RefusesAReceiptTallerThanTheBoundBeforeDrawingIt) {
    const std::string refusal = "Failed to render receipt: the receipt is longer than 200000 dots";
    struct Tall {
        std::size_t blank_lines;
        std::uint32_t height;  // 0: refused
    };
    ReceiptRenderer renderer;
    // 34 dots a line and 5 below: 5,882 lines are 199,993 dots, one more is too many.
    for (const Tall& t : {Tall{5882, 199'993}, Tall{5883, 0}, Tall{1'048'576, 0}}) {
        const Result<ReceiptCanvas> canvas = renderer.render(std::string(t.blank_lines, '\n'));
        if (t.height == 0) {
            ASSERT_FALSE(canvas.ok()) << t.blank_lines;
            EXPECT_EQ(canvas.error(), refusal);
        } else {
            ASSERT_TRUE(canvas.ok()) << canvas.error();
            EXPECT_EQ(canvas->height, t.height);
        }
    }
    // The renderer is still good for the next receipt.
    EXPECT_EQ(render("A\nB\n").height, 73u);
}

// By doubling: tens of millions of appends are slow in a sanitizer build.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out(piece);
    out.reserve(piece.size() * times);
    while (out.size() * 2 <= piece.size() * times) out += out;
    out.append(out, 0, piece.size() * times - out.size());
    return out;
}

// Combining long solidus overlay: a glyph that does not advance the pen.
constexpr std::string_view mark = "\u0338";

TEST(Renderer, MarkupMadeToExhaustItIsRefusedOrDrawnWithinTheBounds) {
    const std::string refusal = "Failed to render receipt: the receipt is longer than 200000 dots";
    struct Probe {
        const char* what;
        std::string markup;
        std::uint32_t height;  // 0: refused
        std::optional<std::uint32_t> ink_left;
    };
    const std::vector<Probe> probes = {
        {"64 M line feeds", std::string(64u << 20, '\n'), 0, {}},
        {"64 M carriage return line feeds", repeated("\r\n", 32u << 20), 0, {}},
        {"16 MB of combining marks under #BIG#", "#BIG#" + repeated(mark, 8u << 20), 51, {}},
        {"a 16 MB centred line", "#C#" + std::string(16u << 20, 'W'), 39, 0},
        {"a 16 MB right column", "#J#\t" + std::string(16u << 20, 'W'), 39, 0},
        {"a 16 MB left column", "#J#" + std::string(16u << 20, 'W') + "\tW", 39, 0},
        {"a 16 MB separator", std::string(16u << 20, '='), 39, 0},
    };
    ReceiptRenderer renderer;
    for (const Probe& p : probes) {
        const Result<ReceiptCanvas> canvas = renderer.render(p.markup);
        if (p.height == 0) {
            ASSERT_FALSE(canvas.ok()) << p.what;
            EXPECT_EQ(canvas.error(), refusal) << p.what;
            continue;
        }
        ASSERT_TRUE(canvas.ok()) << p.what << ": " << canvas.error();
        EXPECT_EQ(canvas->height, p.height) << p.what;
        const auto ink = ink_box(*canvas);
        ASSERT_TRUE(ink) << p.what;
        if (p.ink_left) {
            EXPECT_LE(ink->left, *p.ink_left + 2) << p.what;
        }
    }
}

TEST(Renderer, ARunDrawsAtMostOneStillGlyphPerColumn) {
    // Marks past the 48th that does not move the pen are not drawn: the canvas stays the same.
    const std::string letter = "#C#x";
    const ReceiptCanvas capped = render(letter + repeated(mark, max_still_glyphs_per_run));
    EXPECT_EQ(capped.pixels, render(letter + repeated(mark, 100'000)).pixels);
    // The count runs over the whole run, not one stack: the 49th mark ends the run even with
    // letters between the marks (48 marked dots reach 366 dots across).
    std::string marked = ".";
    marked += mark;
    const std::string run = repeated(marked, max_still_glyphs_per_run);
    std::string one_more = run;
    one_more += mark;
    EXPECT_NE(render(run + "yyy").pixels, render(run).pixels);
    EXPECT_EQ(render(one_more + "yyy").pixels, render(run).pixels);
    // Up to the bound every mark is drawn.
    EXPECT_NE(render(letter + repeated(mark, max_still_glyphs_per_run - 1)).pixels, capped.pixels);
    // Glyphs that move the pen run on to the edge, however many.
    const std::string dots(300, '.');
    EXPECT_EQ(ink_box(render(dots))->right, 575u);
}

TEST(Renderer, EmptyMarkupIsWhitePaper) {
    const ReceiptCanvas canvas = render("");
    EXPECT_FALSE(ink_box(canvas));
}

TEST(Renderer, LogoIsFittedCentredAtTheTop) {
    Result<GreyImage> logo = render_logo(logo_png_data());
    ASSERT_TRUE(logo.ok());
    // The 512 × 512 emblem fills the 140-dot height of the logo box.
    EXPECT_EQ(logo->width, 140u);
    EXPECT_EQ(logo->height, 140u);
    const ReceiptCanvas canvas = render("#LOGO#");
    ASSERT_EQ(canvas.height, 155u);
    const std::uint32_t left = (576 - logo->width) / 2;
    EXPECT_EQ(left, 218u);
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            const bool inside = y < logo->height && x >= left && x < left + logo->width;
            const std::uint8_t want = inside ? logo->grey[(y * logo->width) + (x - left)] : 255;
            ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(ink_box(canvas));
}

TEST(Renderer, SeparatorsRunSixtyCharactersFromTheLeftEdge) {
    const Fonts fonts;
    EXPECT_EQ(measure_text(fonts.regular, std::string(60, '='), 22.4f), 968u);
    EXPECT_EQ(measure_text(fonts.regular, std::string(60, '-'), 22.4f), 417u);

    const auto equals = ink_box(render("==========="));
    ASSERT_TRUE(equals);
    EXPECT_LE(equals->left, 2u);
    EXPECT_EQ(equals->right, 575u);  // cut at the paper's edge
    EXPECT_LT(equals->bottom, 16u);  // above the baseline at 16

    const auto dashes = ink_box(render("-----------"));
    ASSERT_TRUE(dashes);
    EXPECT_GT(dashes->right, 400u);
    EXPECT_LE(dashes->right, 417u);

    // Ten '=' are text at size 28: only ten characters wide.
    const auto ten = ink_box(render("=========="));
    ASSERT_TRUE(ten);
    EXPECT_LT(ten->right, 200u);
    EXPECT_EQ(ten->left, 0u);
}

TEST(Renderer, PixelSizeIsScaledByAscenderMinusDescender) {
    // 'H' sits on the baseline with its cap height of 1493 units: 17.5 dots at size 28, 23.8 at 38.
    const auto normal = ink_box(render("H"));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->bottom, 27u);  // baseline at pen + 28
    EXPECT_EQ(normal->top, 10u);
    EXPECT_EQ(normal->left, 0u);     // its side bearing is shifted away

    const auto big = ink_box(render("#BIG#H"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->bottom, 37u);  // baseline at pen + 38
    EXPECT_EQ(big->top, 14u);
}

TEST(Renderer, CentredTextStartsAtHalfTheRemainingWidth) {
    const Fonts fonts;
    struct Centred {
        const char* markup;
        const char* text;
        bool bold;
        float size;
    };
    for (const Centred& c : {Centred{"#C#Velmora", "Velmora", false, 28.0f},
                             Centred{"#C##BIG#Total", "Total", true, 38.0f},
                             Centred{"#B##C#Oshxona", "Oshxona", true, 28.0f}}) {
        const std::uint32_t width = measure_text(c.bold ? fonts.bold : fonts.regular, c.text, c.size);
        const std::uint32_t left = (576 - width) / 2;
        const auto ink = ink_box(render(c.markup));
        ASSERT_TRUE(ink) << c.markup;
        EXPECT_EQ(ink->left, left) << c.markup;
        // Ink ends inside the advance box, short of it by the last glyph's right bearing.
        EXPECT_LT(ink->right, left + width) << c.markup;
        EXPECT_GT(ink->right + 6, left + width) << c.markup;
    }
    // Wider than the paper: starts at the left edge.
    const auto wide = ink_box(render("#C#" + std::string(60, 'W')));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->left, 0u);
}

TEST(Renderer, ColumnsPutTheRightPartFlushRight) {
    // A full block has no side bearings: its ink is its advance, so it ends on the last dot.
    const auto block = ink_box(render("#J#Jami:\t\u2588\u2588"));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->left, 0u);
    EXPECT_EQ(block->right, 575u);

    const Fonts fonts;
    const auto right_only = ink_box(render("#J#\t\u2588"));
    ASSERT_TRUE(right_only);
    EXPECT_EQ(right_only->left, 576 - measure_text(fonts.regular, "\u2588", 28.0f));

    // Bold columns use the bold font; the left part is trimmed to start at x = 0.
    const ReceiptCanvas bold = render("#J##B#  Jami:\t#B#12 000");
    const ReceiptCanvas plain = render("#J#  Jami:\t12 000");
    EXPECT_NE(bold.pixels, plain.pixels);
    EXPECT_EQ(ink_box(bold)->left, 0u);
    EXPECT_EQ(ink_box(plain)->left, 0u);
}

TEST(Renderer, BigInsideColumnsIsCountedTallButAdvancesNormally) {
    const ReceiptCanvas canvas = render("#J##BIG#A\tB\nH");
    ASSERT_EQ(canvas.height, 46u + 34u + 5u);
    // The second line's 'H' sits on baseline 34 + 28; the rest stays white.
    const auto second = ink_box(canvas, 34);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->bottom, 61u);
    // "#BIG#" is drawn as characters before the A, in the bold font at size 28.
    const ReceiptCanvas same = render("#J##B##BIG#A\tB");
    EXPECT_TRUE(std::equal(same.pixels.begin(), same.pixels.begin() + 576 * 34, canvas.pixels.begin()));
}

TEST(Renderer, EmptyTextLineLeavesABlankLineInPlace) {
    const ReceiptCanvas tags_only = render("#C##B#\nH");
    const ReceiptCanvas blank = render("\nH");
    EXPECT_EQ(tags_only.pixels, blank.pixels);
    const auto ink = ink_box(tags_only);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->top, 34u + 10u);
    EXPECT_EQ(ink->bottom, 34u + 27u);
    // Big: counted 46 and advanced 46.
    EXPECT_EQ(ink_box(render("#BIG#\nH"))->bottom, 46u + 27u);
}

TEST(Renderer, CarriageReturnLineFeedRendersLikeLineFeed) {
    EXPECT_EQ(render("#C#Osh\r\n#J#A\tB\r\n===========\r\n").pixels, render("#C#Osh\n#J#A\tB\n===========\n").pixels);
}

TEST(Renderer, UnmappedCharactersUseGlyphZero) {
    const Fonts fonts;
    const std::uint32_t width = measure_text(fonts.regular, "\u4e2d", 28.0f);
    EXPECT_GT(width, 0u);
    EXPECT_EQ(measure_text(fonts.regular, "\u4e10", 28.0f), width);
    EXPECT_EQ(render("\u4e2d").pixels, render("\u4e10").pixels);
    EXPECT_TRUE(ink_box(render("\u4e2d")));
}

TEST(Renderer, CyrillicAndUzbekLettersHaveTheirOwnGlyphs) {
    const ReceiptCanvas unmapped = render("\u4e2d");
    for (const char* letter : {"\u0418", "\u040e", "\u049a", "\u0493", "\u02bb", "\u2116"}) {
        const ReceiptCanvas canvas = render(letter);
        EXPECT_TRUE(ink_box(canvas)) << letter;
        EXPECT_NE(canvas.pixels, unmapped.pixels) << letter;
    }
}

TEST(GlyphInk, DarkensAddsUpAndSkipsOutside) {
    EXPECT_EQ(darkening_of(0.5f), 127);
    EXPECT_EQ(darkening_of(1.02f), 255);
    EXPECT_EQ(darkening_of(-0.1f), 0);
    ReceiptCanvas canvas{std::vector<std::uint8_t>(576 * 2, 255), 576, 2};
    CanvasBand band = whole_canvas(canvas);
    // One pixel of half coverage, its box one row above the baseline.
    const GlyphInk dot{10, 1, 1, 1, {127}};
    lay_ink(band, dot, 0, 1);  // 255 - 127
    EXPECT_EQ(canvas.at(10, 0), 128);
    lay_ink(band, dot, 0, 1);
    EXPECT_EQ(canvas.at(10, 0), 1);
    lay_ink(band, dot, 0, 1);
    EXPECT_EQ(canvas.at(10, 0), 0);  // no wrap below black
    lay_ink(band, dot, -9, 2);       // moved to (1, 1)
    EXPECT_EQ(canvas.at(1, 1), 128);
    const std::vector<std::uint8_t> before = canvas.pixels;
    for (const auto& [right, baseline] : {std::pair{-11, 1}, std::pair{566, 1}, std::pair{0, 3}, std::pair{0, 0}}) lay_ink(band, dot, right, baseline);
    EXPECT_EQ(canvas.pixels, before);
    // Outside the band, on the canvas: skipped too.
    CanvasBand lower = band;
    lower.top = 1, lower.rows = 1, lower.pixels = canvas.pixels.data() + 576;
    lay_ink(lower, dot, 0, 1);
    EXPECT_EQ(canvas.pixels, before);
}

}  // namespace
}  // namespace velmora::printer
