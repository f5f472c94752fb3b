#pragma once
// A TrueType face parsed from memory with FreeType, with the numbers the receipt layout uses.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "common/result.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace velmora::printer {

struct FreeTypeLibraryDeleter {
    void operator()(FT_LibraryRec_* library) const;
};
struct FreeTypeFaceDeleter {
    void operator()(FT_FaceRec_* face) const;
};
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, FreeTypeLibraryDeleter>;

class FontFace {
public:
    // The face keeps pointers into `data`, which must outlive it (the embedded fonts do).
    static Result<FontFace> load(FT_LibraryRec_* library, std::span<const std::uint8_t> data);

    FT_FaceRec_* face() const { return face_.get(); }
    FT_LibraryRec_* library() const { return library_; }
    // Pixels per font unit at a pixel size: size / (hhea ascender - hhea descender).
    float scale_for(float size) const { return size / static_cast<float>(line_units_); }
    // The leftmost outline point of any glyph, in font units, relative to the glyph's pen
    // position (the head table's xMin; negative where marks reach back over the letter before).
    long min_x_units() const { return min_x_units_; }
    // The rows a glyph at `size` can reach above and below its baseline, from the head table's
    // extremes of every glyph, with a dot to spare for rounding.
    std::int32_t rows_above(float size) const;
    std::int32_t rows_below(float size) const;

private:
    FontFace(FT_LibraryRec_* library, FT_FaceRec_* face, int line_units, long min_x_units, long min_y_units,
             long max_y_units)
        : library_(library), face_(face), line_units_(line_units), min_x_units_(min_x_units),
          min_y_units_(min_y_units), max_y_units_(max_y_units) {}

    FT_LibraryRec_* library_;
    std::unique_ptr<FT_FaceRec_, FreeTypeFaceDeleter> face_;
    int line_units_;
    long min_x_units_;
    long min_y_units_;
    long max_y_units_;
};

Result<FreeTypeLibrary> open_freetype();
std::string freetype_error_text(int error);

}  // namespace velmora::printer
