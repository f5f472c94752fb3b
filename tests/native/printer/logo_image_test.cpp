#include <gtest/gtest.h>

#include "printer/lanczos_resize.hpp"
#include "printer/logo_image.hpp"

namespace velmora::printer {
namespace {

TEST(LogoBox, FitsWithoutEnlarging) {
    struct Fit {
        std::uint32_t w, h, want_w, want_h;
    };
    for (const Fit& f : {Fit{591, 618, 133, 140}, Fit{512, 512, 140, 140}, Fit{600, 100, 300, 50},
                         Fit{100, 50, 100, 50}, Fit{300, 140, 300, 140}, Fit{0, 10, 0, 10}}) {
        std::uint32_t w = 0, h = 0;
        fit_logo_box(f.w, f.h, w, h);
        EXPECT_EQ(w, f.want_w) << f.w << "x" << f.h;
        EXPECT_EQ(h, f.want_h) << f.w << "x" << f.h;
    }
    // The canvas position of the 133-wide picture.
    EXPECT_EQ((576 - 133) / 2, 221);
}

TEST(Lanczos3, KeepsFlatColourAndIsIdentityAtTheSameSize) {
    RgbaImage flat{37, 23, {}};
    for (int i = 0; i < 37 * 23; ++i) flat.rgba.insert(flat.rgba.end(), {200, 10, 99, 255});
    const RgbaImage small = resize_lanczos3(flat, 11, 5);
    ASSERT_EQ(small.rgba.size(), std::size_t{11} * 5 * 4);
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) {
        EXPECT_EQ(small.rgba[i], 200);
        EXPECT_EQ(small.rgba[i + 1], 10);
        EXPECT_EQ(small.rgba[i + 2], 99);
        EXPECT_EQ(small.rgba[i + 3], 255);
    }

    RgbaImage noise{9, 7, {}};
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
    const RgbaImage half = resize_lanczos3(step, 20, 1);
    EXPECT_EQ(half.rgba[0], 0);
    EXPECT_EQ(half.rgba[19 * 4], 255);
    EXPECT_GT(half.rgba[10 * 4], 0);
    EXPECT_LT(half.rgba[9 * 4], 255);
}

TEST(GreyOnWhite, CompositesAndWeighsChannels) {
    const RgbaImage pixels{4, 1, {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,  0, 0, 0, 0}};
    const GreyImage grey = grey_on_white(pixels);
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
