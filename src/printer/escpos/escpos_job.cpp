/*
 * Builds ESC/POS print jobs as byte vectors. A job initialises the printer, centres, and then
 * sends one raster command per band of up to 65,535 rows, each followed by that band's rows. A
 * line feed, a receipt's extra feed and a partial cut close it. escpos_raster_image writes the
 * image from a whole packed bitmap. PrintJobBuilder writes the whole job into one buffer sized by
 * print_job_size, taking rows one at a time, either packed or as grey values; it needs exactly
 * `height` rows before finish. build_print_job drives the builder over a MonoRaster.
 */
#include "printer/escpos/escpos_job.hpp"

#include <algorithm>

#include "printer/rendering/large_buffer.hpp"

namespace velmora::printer {

namespace {

// init_size is the length of escpos_init's bytes; command_size is one raster command header.
constexpr std::size_t init_size = 7;
constexpr std::size_t command_size = 8;  // GS v 0 m xL xH yL yH

// push_back rather than insert: GCC 12 mistakes the insert after reserve for an overflow.
void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) out.push_back(b);
}

void append_u16_le(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Ceiling division without overflow: height 65,536 gives 65,535 / 65,535 + 1 = 2 commands, and
// height 0 gives none.
std::uint64_t raster_commands(std::uint32_t height) { return height == 0 ? 0 : (height - 1) / max_raster_rows + 1; }

// Bytes that ESC a 1, the raster commands and their LF take.
std::uint64_t raster_image_size(std::uint32_t width_bytes, std::uint32_t height) {
    // For example, 48 bytes wide and 100 rows: 3 + 8 + 4,800 + 1 = 4,812 bytes.
    return 3 + raster_commands(height) * command_size + std::uint64_t{width_bytes} * height + 1;
}

// A taller image goes out as several raster commands, each with its true height, so the printer
// never reads image rows as commands.
void append_raster_command(Bytes& out, std::uint32_t width_bytes, std::uint32_t rows) {
    append(out, {0x1D, 0x76, 0x30, 0x00});
    append_u16_le(out, width_bytes);
    append_u16_le(out, rows);
}

}  // namespace

Bytes escpos_init() { return {0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x11}; }

Bytes escpos_raster_image(std::uint32_t width_bytes, std::uint32_t height, std::span<const std::uint8_t> bits) {
    Bytes out;
    out.reserve(raster_image_size(width_bytes, height));
    append(out, {0x1B, 0x61, 0x01});
    const std::size_t row_bytes = width_bytes;
    for (std::uint32_t first = 0, rows = 0; first < height; first += rows) {
        rows = std::min(height - first, max_raster_rows);
        append_raster_command(out, width_bytes, rows);
        const auto band = bits.subspan(first * row_bytes, rows * row_bytes);
        out.insert(out.end(), band.begin(), band.end());
    }
    out.push_back(0x0A);
    return out;
}

std::uint64_t print_job_size(std::uint32_t width_bytes, std::uint32_t height, JobKind kind) {
    // Adds the 7 init bytes, 3 for a receipt's ESC d 1 and 4 for the cut. The 48 × 100 image as a
    // receipt is 7 + 4,812 + 3 + 4 = 4,826 bytes.
    return init_size + raster_image_size(width_bytes, height) + (kind == JobKind::receipt ? 3 : 0) + 4;
}

PrintJobBuilder::PrintJobBuilder(JobKind kind, std::uint32_t width_bytes, std::uint32_t height)
    : kind_(kind), width_bytes_(width_bytes), height_(height) {
    // The whole job's length is reserved before the first byte is written, matching exactly what
    // the constructor, the rows and finish append.
    reserve_large(job_, static_cast<std::size_t>(print_job_size(width_bytes, height, kind)));
    const Bytes init = escpos_init();
    job_.insert(job_.end(), init.begin(), init.end());
    append(job_, {0x1B, 0x61, 0x01});
}

void PrintJobBuilder::start_rows() {
    // A header goes in before row 0 and every 65,535th row after it, carrying the rows left in
    // that band. With height 70,000, the first header says 65,535, and the one before row 65,535
    // says 4,465.
    if (added_ % max_raster_rows == 0) append_raster_command(job_, width_bytes_, std::min(height_ - added_, max_raster_rows));
    ++added_;
}

void PrintJobBuilder::add_row(std::span<const std::uint8_t> dots) {
    start_rows();
    // `dots` must hold at least width_bytes bytes; only that many are copied.
    job_.insert(job_.end(), dots.begin(), dots.begin() + width_bytes_);
}

void PrintJobBuilder::add_grey_row(const std::uint8_t* grey, std::uint32_t width, std::uint8_t threshold) {
    start_rows();
    const std::size_t at = job_.size();
    // The row's room is made first and packed in place, so no separate row buffer is needed.
    // `width` must pack to width_bytes bytes, that is (width + 7) / 8.
    job_.resize(at + width_bytes_);
    pack_row(grey, width, threshold, &job_[at]);
}

Bytes PrintJobBuilder::finish() {
    job_.push_back(0x0A);
    if (kind_ == JobKind::receipt) append(job_, {0x1B, 0x64, 0x01});
    append(job_, {0x1D, 0x56, 0x42, 0x03});
    // The buffer is moved out, so finish ends the builder's use.
    return std::move(job_);
}

Bytes build_print_job(const MonoRaster& raster, JobKind kind) {
    PrintJobBuilder job(kind, raster.width_bytes, raster.height);
    for (std::uint32_t y = 0; y < raster.height; ++y)
        job.add_row(std::span<const std::uint8_t>(raster.bits).subspan(std::size_t{y} * raster.width_bytes, raster.width_bytes));
    return job.finish();
}

}  // namespace velmora::printer
