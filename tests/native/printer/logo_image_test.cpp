/*
 * Checks the logo path from PNG bytes to receipt dots. A decoded picture is shrunk into a fixed
 * box, never enlarged, by a Lanczos-3 resize. It is then composited on white to grey and drawn
 * centred on its own receipt line. An undecodable logo is left out of the canvas, while a direct
 * render_logo call reports it as a failure text.
 */
#include <gtest/gtest.h>

#include <png.h>

#include "canvas_ink.hpp"
#include "printer/rendering/lanczos_resize.hpp"
#include "printer/rendering/logo_image.hpp"
#include "printer/rendering/receipt_renderer.hpp"

namespace velmora::printer {
namespace {

TEST(LogoBox, FitsWithoutEnlarging) {
    struct Fit {
        std::uint32_t w, h, want_w, want_h;
    };
    // The cases imply a 300 × 140 box. A 591 × 618 picture is bound by height: 140 / 618 × 591 ≈
    // 133.9 comes out as 133. A 600 × 100 picture is bound by width and gives 300 × 50. Pictures
    // already inside the box, and a zero width, are kept as they are.
    for (const Fit& f : {Fit{591, 618, 133, 140}, Fit{512, 512, 140, 140}, Fit{600, 100, 300, 50},
                         Fit{100, 50, 100, 50}, Fit{300, 140, 300, 140}, Fit{0, 10, 0, 10}}) {
        std::uint32_t w = 0, h = 0;
        fit_logo_box(f.w, f.h, w, h);
        EXPECT_EQ(w, f.want_w) << f.w << "x" << f.h;
        EXPECT_EQ(h, f.want_h) << f.w << "x" << f.h;
    }
}

// An opaque picture with a dark frame and a lighter inside, as PNG.
std::vector<std::uint8_t> framed_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // The frame is the outer tenth on each side by integer division, so 101 dots wide
            // gives a 10-dot frame.
            const bool frame = x < width / 10 || y < height / 10 || x >= width - width / 10 || y >= height - height / 10;
            const std::uint8_t v = frame ? 0 : 160;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The size query fills size with the PNG's length before the buffer exists. The buffer is then
    // written and trimmed to the bytes actually produced.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr));
    png.resize(size);
    return png;
}

TEST(LogoLine, DrawsTheFittedPictureCentredAndAdvancesPastIt) {
    struct Placement {
        std::uint32_t width, height;  // of the PNG
        std::uint32_t left, fitted_width, fitted_height;
    };
    // left is (576 − fitted width) / 2 rounded down: (576 − 133) / 2 = 221, (576 − 300) / 2 = 138,
    // (576 − 101) / 2 = 237.
    for (const Placement& p : {Placement{591, 618, 221, 133, 140}, Placement{600, 100, 138, 300, 50},
                               Placement{101, 40, 237, 101, 40}}) {
        const std::vector<std::uint8_t> png = framed_png(p.width, p.height);
        const Result<GreyImage> logo = render_logo(png);
        ASSERT_TRUE(logo.ok());
        ASSERT_EQ(logo->width, p.fitted_width);
        ASSERT_EQ(logo->height, p.fitted_height);

        // Two logo lines, then a rule that marks where the pen stood after them.
        ReceiptRenderer renderer(png);
        const Result<ReceiptCanvas> canvas = renderer.render("#LOGO#\n#LOGO#\n===========");
        ASSERT_TRUE(canvas.ok());
        // The canvas height counts 150 rows for each logo line whatever the fitted height, 34 for
        // the rule and 5 more. The pen advances only the fitted height plus 10, so unused rows end
        // up white at the bottom.
        ASSERT_EQ(canvas->height, 150u + 150u + 34u + 5u);
        const std::uint32_t advance = p.fitted_height + 10;
        // Both logo bands, including each 10-row gap, must match the fitted logo's grey exactly at
        // its offset and be pure white elsewhere.
        for (std::uint32_t y = 0; y < 2 * advance; ++y) {
            for (std::uint32_t x = 0; x < canvas->width; ++x) {
                const std::uint32_t row = y % advance;
                const bool inside = row < logo->height && x >= p.left && x < p.left + logo->width;
                const std::uint8_t want = inside ? logo->grey[row * logo->width + (x - p.left)] : 255;
                ASSERT_EQ(canvas->at(x, y), want) << p.width << "x" << p.height << " at " << x << "," << y;
            }
        }
        // Below the two logos the only ink is the rule, which reaches the left edge.
        const auto rule = testing::ink_box(*canvas, 2 * advance);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->left, 0u);
        EXPECT_LT(rule->bottom, 2 * advance + 16);  // the rule's baseline sits 16 below the pen
        EXPECT_GT(rule->bottom, 2 * advance + 8);
    }
}

TEST(LogoLine, AnUndecodableLogoIsLeftOutAndItsHeightStaysWhiteAtTheBottom) {
    // A few bytes that do not decode as a picture.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    ReceiptRenderer renderer(junk);
    const Result<ReceiptCanvas> canvas = renderer.render("#LOGO#\nH");
    ASSERT_TRUE(canvas.ok());
    // The logo line still reserves its 150 rows in the canvas height.
    EXPECT_EQ(canvas->height, 150u + 34u + 5u);
    const Result<ReceiptCanvas> text_only = ReceiptRenderer().render("H");
    ASSERT_TRUE(text_only.ok());
    // The H where the logo would have been; everything below it white.
    EXPECT_TRUE(std::equal(text_only->pixels.begin(), text_only->pixels.end() - 576 * 5, canvas->pixels.begin()));
    EXPECT_FALSE(testing::ink_box(*canvas, 34));
}

TEST(Lanczos3, KeepsFlatColourAndIsIdentityAtTheSameSize) {
    RgbaImage flat{37, 23, {}};
    for (int i = 0; i < 37 * 23; ++i) flat.rgba.insert(flat.rgba.end(), {200, 10, 99, 255});
    // A uniform colour must come through the shrink unchanged in every channel, alpha included.
    const RgbaImage small = resize_lanczos3(flat, 11, 5);
    ASSERT_EQ(small.rgba.size(), std::size_t{11} * 5 * 4);
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) {
        EXPECT_EQ(small.rgba[i], 200);
        EXPECT_EQ(small.rgba[i + 1], 10);
        EXPECT_EQ(small.rgba[i + 2], 99);
        EXPECT_EQ(small.rgba[i + 3], 255);
    }

    RgbaImage noise{9, 7, {}};
    // Varied bytes, so a resize to the same size can only pass by returning the input exactly.
    for (int i = 0; i < 9 * 7 * 4; ++i) noise.rgba.push_back(static_cast<std::uint8_t>((i * 73) % 256));
    EXPECT_EQ(resize_lanczos3(noise, 9, 7).rgba, noise.rgba);
}

TEST(Lanczos3, ShrinksAStepIntoARamp) {
    // Black left half, white right half: the edge softens, the far ends keep their values.
    RgbaImage step{40, 1, {}};
    for (int x = 0; x < 40; ++x) {
        const std::uint8_t v = x < 20 ? 0 : 255;
        step.rgba.insert(step.rgba.end(), {v, v, v, 255});
    }
    // Halving 40 dots to 20 keeps the far ends at 0 and 255 while the dots either side of the edge
    // take in-between values.
    const RgbaImage half = resize_lanczos3(step, 20, 1);
    EXPECT_EQ(half.rgba[0], 0);
    EXPECT_EQ(half.rgba[19 * 4], 255);
    EXPECT_GT(half.rgba[10 * 4], 0);
    EXPECT_LT(half.rgba[9 * 4], 255);
}

TEST(GreyOnWhite, CompositesAndWeighsChannels) {
    const RgbaImage pixels{4, 1, {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,  0, 0, 0, 0}};
    const GreyImage grey = grey_on_white(pixels);
    // Red, green and blue give 76, 149 and 29, consistent with 0.299, 0.587 and 0.114 times 255
    // rounded down. The fully transparent pixel composites to white, 255.
    EXPECT_EQ(grey.grey, (std::vector<std::uint8_t>{76, 149, 29, 255}));
}

TEST(Logo, BrokenImageIsAFailureText) {
    const std::uint8_t junk[] = {1, 2, 3, 4};
    const Result<GreyImage> logo = render_logo(junk);
    ASSERT_FALSE(logo.ok());
    EXPECT_TRUE(logo.error().starts_with("Failed to load logo: ")) << logo.error();
}

}  // namespace
}  // namespace velmora::printer
