#pragma once
// ESC/POS bytes of one receipt or kitchen ticket: initialise, centred raster image, feed, partial cut.
#include <cstdint>
#include <span>
#include <vector>

#include "printer/escpos/mono_raster.hpp"

namespace velmora::printer {

using Bytes = std::vector<std::uint8_t>;

// Most rows one GS v 0 command can carry: its height field has 16 bits.
inline constexpr std::uint32_t max_raster_rows = 65535;

// ESC @, FS ., ESC t 17.
Bytes escpos_init();
// ESC a 1, then GS v 0 with the image (one command per 65,535 rows), then LF.
Bytes escpos_raster_image(std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits);

enum class JobKind { receipt, kitchen };

// The length of the job of an image `height` rows of `width_bytes`.
std::uint64_t print_job_size(std::uint32_t width_bytes, std::uint32_t height, JobKind kind);

// A job built as its image arrives row by row, in the one buffer it is sent from: the bytes of
// build_print_job, without the whole image held anywhere else.
class PrintJobBuilder {
public:
    PrintJobBuilder(JobKind kind, std::uint32_t width_bytes, std::uint32_t height);
    // The next row's width_bytes packed bytes; exactly `height` rows, then finish().
    void add_row(std::span<const std::uint8_t> dots);
    // The next row as `width` grey values, packed at `threshold`.
    void add_grey_row(const std::uint8_t* grey, std::uint32_t width, std::uint8_t threshold);
    Bytes finish();

private:
    void start_rows();

    JobKind kind_;
    std::uint32_t width_bytes_;
    std::uint32_t height_;
    std::uint32_t added_ = 0;
    Bytes job_;
};

// Receipts feed one more line (ESC d 1) before the cut; kitchen tickets don't.
Bytes build_print_job(const MonoRaster& raster, JobKind kind);

}  // namespace velmora::printer
