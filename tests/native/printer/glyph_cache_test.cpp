// Glyphs laid from kept ink against glyphs rasterised every time, and what one receipt may spend.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "canvas_ink.hpp"
#include "printer/print_job.hpp"
#include "printer/rendering/embedded_assets.hpp"
#include "printer/rendering/font_face.hpp"

namespace velmora::printer {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Nothing kept, no budget: every glyph rasterised where it stands, as drawing did before any was kept.
constexpr DrawingLimits rasterise_every_time{std::numeric_limits<std::uint64_t>::max(), 0};

// Lines whose pens come at many fractions of a dot, each fraction at many whole-dot offsets and on
// both sides of powers of two (where single precision rounds to another grid): shifted by narrow
// glyphs of different advances, centred by their widths, flush right.
std::string shifted_lines(std::uint32_t seed, std::size_t lines) {
    const std::vector<std::string> narrow = {"i", ".", "l", "1", ":", "'", "j", ",", "!", "|", "f", "t", "r", " "};
    const std::vector<std::string> glyphs = {"\u2603", "W", "Ж", "\u0489", "a\u0301", "Қ", "%", "\u4e2d", "=", "ў"};
    std::uint32_t state = seed;
    auto next = [&state](std::size_t n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::size_t>((state >> 8) % n);
    };
    std::string markup;
    for (std::size_t i = 0; i < lines; ++i) {
        std::string text;
        for (std::size_t n = next(6); n > 0; --n) text += narrow[next(narrow.size())];
        for (std::size_t n = 1 + next(25); n > 0; --n) text += glyphs[next(glyphs.size())] + (next(3) ? "" : narrow[next(narrow.size())]);
        switch (next(5)) {
            case 0: markup += "#C#" + text; break;
            case 1: markup += "#J#" + text + "\t" + text.substr(0, text.size() / 2); break;
            case 2: markup += "#BIG#" + text; break;
            case 3: markup += "#J##B#" + text.substr(0, 7) + "\t" + text; break;
            default: markup += text; break;
        }
        markup += '\n';
    }
    return markup;
}

TEST(GlyphCache, KeptInkIsWhatRasterisingGives) {
    ReceiptRenderer kept, every_time({}, rasterise_every_time);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const std::string markup = shifted_lines(seed, 120);
        // The grey canvases, before the threshold could hide a difference.
        const Result<ReceiptCanvas> from_kept = kept.render(markup);
        const Result<ReceiptCanvas> rasterised = every_time.render(markup);
        ASSERT_TRUE(from_kept.ok() && rasterised.ok());
        EXPECT_TRUE(from_kept->pixels == rasterised->pixels) << "seed " << seed;
        EXPECT_LE(kept.glyph_budget_spent(), DrawingLimits{}.budget) << "seed " << seed;
        EXPECT_EQ(every_time.glyph_bytes_kept(), 0u);
    }
    EXPECT_GT(kept.glyph_bytes_kept(), 0u);
    EXPECT_LE(kept.glyph_bytes_kept(), DrawingLimits{}.kept_bytes);
}

TEST(GlyphCache, KeepsNoMoreThanItsRoom) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{20'000}, std::size_t{300'000}}) {
        ReceiptRenderer renderer({}, {DrawingLimits{}.budget, room});
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            ASSERT_TRUE(build_markup_job(renderer, shifted_lines(seed, 200), JobKind::receipt).ok());
            EXPECT_LE(renderer.glyph_bytes_kept(), room);
        }
    }
}

TEST(GlyphCache, PastTheBudgetGlyphsComeFromKeptInkOrAreLeftOut) {
    // The same dots and snowmen at ever new pens; a budget for the first line and a little more.
    std::string markup = ".\u2603\n";
    for (int i = 1; i < 40; ++i) markup += "#J#" + repeated(".", static_cast<std::size_t>(i)) + repeated("\u2603", 20) + "\n";
    const DrawingLimits tight{3000, DrawingLimits{}.kept_bytes};
    ReceiptRenderer limited({}, tight), exact({}, rasterise_every_time);
    const Result<ReceiptCanvas> near = limited.render(markup);
    const Result<ReceiptCanvas> true_ink = exact.render(markup);
    ASSERT_TRUE(near.ok() && true_ink.ok());
    // Spending stops with the glyph that crosses the budget.
    EXPECT_GE(limited.glyph_budget_spent(), tight.budget);
    EXPECT_LT(limited.glyph_budget_spent(), tight.budget + 2000);
    // Every line still shows its snowmen, each within a dot of where it belongs.
    for (std::uint32_t line = 0; line < 40; ++line) {
        const auto a = testing::ink_box(*near, line * 34, line * 34 + 34);
        const auto b = testing::ink_box(*true_ink, line * 34, line * 34 + 34);
        ASSERT_TRUE(a && b) << line;
        EXPECT_NEAR(a->left, b->left, 1) << line;
        EXPECT_NEAR(a->right, b->right, 1) << line;
    }
    EXPECT_NE(near->pixels, true_ink->pixels);
    // A glyph first met past the budget is left out; its line keeps the glyphs drawn before.
    const Result<ReceiptCanvas> late = limited.render(markup + "#J#\u2741\u2741\u2741");
    ASSERT_TRUE(late.ok());
    EXPECT_FALSE(testing::ink_box(*late, 40 * 34));
    // The next receipt has its own budget.
    EXPECT_EQ(limited.render("\u2741")->pixels, exact.render("\u2741")->pixels);
}

// The band a receipt is drawn through reaches as far above and below each line as the head table's
// extremes say any glyph reaches; every glyph of both fonts must lie within them.
TEST(FontFace, EveryGlyphLiesWithinTheHeadTablesExtremes) {
    FreeTypeLibrary library = open_freetype().value();
    for (const auto data : {regular_font_data(), bold_font_data()}) {
        FontFace font = FontFace::load(library.get(), data).value();
        FT_Face face = font.face();
        for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
            ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE), 0);
            const FT_Outline& outline = face->glyph->outline;
            for (short i = 0; i < outline.n_points; ++i) {
                ASSERT_GE(outline.points[i].y, face->bbox.yMin) << glyph;
                ASSERT_LE(outline.points[i].y, face->bbox.yMax) << glyph;
            }
        }
        // At the big size a line reaches a few rows above its pen and below its advance.
        EXPECT_LE(font.rows_above(38.0f), 38 + 8);
        EXPECT_LE(font.rows_below(38.0f), 20);
    }
}

}  // namespace
}  // namespace velmora::printer
