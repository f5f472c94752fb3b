/*
 * Checks the ESC/POS side of printing. A grey canvas is thresholded and packed into one bit per
 * dot, and the packed rows are wrapped in raster commands of at most 65,535 rows each. A whole job
 * is a fixed head, the rasters and a tail that differs between receipts and kitchen tickets. Exact
 * byte counts and offsets pin the layout.
 */
#include <gtest/gtest.h>

#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/print_job.hpp"

namespace velmora::printer {
namespace {

// A canvas of pure white, which prints no dots; the size_t operand keeps width times height from
// overflowing 32 bits.
ReceiptCanvas white(std::uint32_t width, std::uint32_t height) {
    return {std::vector<std::uint8_t>(std::size_t{width} * height, 255), width, height};
}

TEST(PackRaster, ThresholdAndBitOrder) {
    ReceiptCanvas canvas = white(576, 2);
    // A dot prints when its grey is darker than print_threshold: 179 sets its bit and 180 leaves
    // it clear.
    canvas.pixels[0] = 179;          // leftmost dot of row 0: prints
    canvas.pixels[9] = 180;          // does not print
    canvas.pixels[575] = 0;          // rightmost dot of row 0
    canvas.pixels[576 + 8] = 100;    // row 1, second byte, its leftmost dot
    const MonoRaster raster = pack_raster(canvas, print_threshold);
    EXPECT_EQ(raster.width_bytes, 72u);
    EXPECT_EQ(raster.height, 2u);
    ASSERT_EQ(raster.bits.size(), 144u);
    // Bits run most significant first: x = 0 is 0x80 of byte 0, x = 575 is 0x01 of byte 71, and x
    // = 8 of row 1 is 0x80 of byte 72 + 1.
    EXPECT_EQ(raster.bits[0], 0x80);
    EXPECT_EQ(raster.bits[1], 0x00);
    EXPECT_EQ(raster.bits[71], 0x01);
    EXPECT_EQ(raster.bits[72 + 1], 0x80);
    // 144 bytes, of which only the three set above are non-zero: 141 stay zero.
    EXPECT_EQ(std::count(raster.bits.begin(), raster.bits.end(), 0), 141);
}

TEST(PackRaster, WidthNotAMultipleOfEightLeavesTheTailClear) {
    // Ten dark dots need two bytes: 0xFF, then 0xC0 for dots 8 and 9, with the six padding bits
    // left clear.
    ReceiptCanvas canvas{std::vector<std::uint8_t>(10, 0), 10, 1};
    const MonoRaster raster = pack_raster(canvas, print_threshold);
    EXPECT_EQ(raster.width_bytes, 2u);
    EXPECT_EQ(raster.bits, (std::vector<std::uint8_t>{0xFF, 0xC0}));
}

// 18 head bytes, then 72 bytes by 5 blank rows = 360 zero bytes, then an 8-byte tail: 18 + 360 + 8
// = 386.
TEST(EscposJob, EmptyReceiptIs386Bytes) {
    ReceiptRenderer renderer;
    const Result<Bytes> job = build_markup_job(renderer, "", JobKind::receipt);
    ASSERT_TRUE(job.ok());
    ASSERT_EQ(job->size(), 386u);
    const Bytes head{0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x11, 0x1B, 0x61, 0x01,
                     0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x05, 0x00};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), job->begin()));
    EXPECT_TRUE(std::all_of(job->begin() + 18, job->begin() + 18 + 360, [](std::uint8_t b) { return b == 0; }));
    const Bytes tail{0x0A, 0x1B, 0x64, 0x01, 0x1D, 0x56, 0x42, 0x03};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), job->end() - 8));
}

TEST(EscposJob, KitchenTicketHasNoExtraFeed) {
    ReceiptRenderer renderer;
    const Result<Bytes> receipt = build_markup_job(renderer, "#C#Osh", JobKind::receipt);
    const Result<Bytes> kitchen = build_markup_job(renderer, "#C#Osh", JobKind::kitchen);
    ASSERT_TRUE(receipt.ok() && kitchen.ok());
    // The receipt tail is 8 bytes and the kitchen tail 5. One text line gives 34 + 5 = 39 rows, so
    // the ticket is 18 + 5 = 23 bytes of framing plus 72 × 39 raster bytes.
    EXPECT_EQ(kitchen->size() + 3, receipt->size());
    EXPECT_EQ(kitchen->size(), 23u + 72u * 39u);
    const Bytes tail{0x0A, 0x1D, 0x56, 0x42, 0x03};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), kitchen->end() - 5));
    // Apart from its last four bytes, the kitchen ticket is a prefix of the receipt: same head,
    // same raster, same line feed.
    EXPECT_TRUE(std::equal(kitchen->begin(), kitchen->end() - 4, receipt->begin()));
}

TEST(EscposJob, HeightIsLittleEndian) {
    const Bytes bits(72 * 300, 0);
    const Bytes image = escpos_raster_image(72, 300, bits);
    // 300 is 0x012C, stored low byte first. The height sits at offsets 6 and 7 of the 8-byte
    // command, which follows 3 leading bytes, so it lands at 9 and 10.
    EXPECT_EQ(image[9], 0x2C);
    EXPECT_EQ(image[10], 0x01);
    EXPECT_EQ(image.size(), 3u + 8u + bits.size() + 1u);
}

TEST(EscposJob, TallImagesAreSplitIntoRasterCommands) {
    // 65,535 rows fit one command; one more row needs a second command of height 1.
    struct Split {
        std::uint32_t height;
        std::vector<std::uint32_t> bands;
    };
    // 140,000 = 65,535 + 65,535 + 8,930, so three commands.
    for (const Split& s : {Split{65535, {65535}}, Split{65536, {65535, 1}}, Split{140000, {65535, 65535, 8930}}}) {
        Bytes bits(std::size_t{2} * s.height);
        // Each row's first byte carries its own number mod 251, so a band copied from the wrong
        // row offset fails the comparison below.
        for (std::size_t row = 0; row < s.height; ++row) bits[row * 2] = static_cast<std::uint8_t>(row % 251);
        const Bytes image = escpos_raster_image(2, s.height, bits);
        // Size is 3 leading bytes, 8 per command header, the bits themselves, and one trailing
        // 0x0A.
        ASSERT_EQ(image.size(), 3 + 8 * s.bands.size() + bits.size() + 1) << s.height;
        std::size_t at = 3;
        std::size_t row = 0;
        for (const std::uint32_t band : s.bands) {
            EXPECT_EQ(Bytes(image.begin() + at, image.begin() + at + 8),
                      (Bytes{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, static_cast<std::uint8_t>(band & 0xFF),
                             static_cast<std::uint8_t>(band >> 8)}))
                << s.height;
            at += 8;
            EXPECT_TRUE(std::equal(image.begin() + at, image.begin() + at + 2 * band, bits.begin() + 2 * row));
            at += 2 * band;
            row += band;
        }
        EXPECT_EQ(image[at], 0x0A);
    }
}

TEST(EscposJob, TallReceiptRendersAndSplits) {
    // 1,928 lines of 34 dots + 5 = 65,557 rows.
    std::string markup;
    for (int i = 0; i < 1928; ++i) markup += "#J#Osh\t12 000\n";
    ReceiptRenderer renderer;
    const Result<Bytes> job = build_markup_job(renderer, markup, JobKind::receipt);
    ASSERT_TRUE(job.ok());
    // 26 = 18 head + 8 tail, plus a second 8-byte command header, plus 72 bytes for each of 65,557
    // rows.
    ASSERT_EQ(job->size(), 26u + 8u + 72u * 65557u);
    // The first command's height, at offsets 16 and 17, is the full 65,535.
    EXPECT_EQ((*job)[16], 0xFF);
    EXPECT_EQ((*job)[17], 0xFF);
    const std::size_t second = 18 + 72u * 65535u;
    // The second command starts after 18 + 72 × 65,535 bytes and carries the remaining 65,557 −
    // 65,535 = 22 rows.
    EXPECT_EQ(Bytes(job->begin() + second, job->begin() + second + 8),
              (Bytes{0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 22, 0}));
}

}  // namespace
}  // namespace velmora::printer
