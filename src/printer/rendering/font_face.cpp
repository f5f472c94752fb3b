/*
 * Wraps FreeType: deleters release the library and faces, error codes become text, and a face
 * loaded from memory records its hhea line height and head-table extremes. The layout uses these
 * for scale (dots per font unit) and for how many rows a glyph can reach around its baseline.
 */
#include "printer/rendering/font_face.hpp"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace velmora::printer {

void FreeTypeLibraryDeleter::operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }
void FreeTypeFaceDeleter::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

// FT_ERRORS_H expands through these macros into one switch whose cases return each code's message;
// undefining its guard lets it be included again here. Codes not in the table fall through to the
// generic text.
std::string freetype_error_text(int error) {
    // Debian's FreeType is built without FT_Error_String; the table comes from its own header.
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}

Result<FreeTypeLibrary> open_freetype() {
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library)) {
        return fail("Failed to load font: " + freetype_error_text(error));
    }
    return FreeTypeLibrary(library);
}

Result<FontFace> FontFace::load(FT_LibraryRec_* library, std::span<const std::uint8_t> data) {
    FT_Face face = nullptr;
    if (const FT_Error error =
            FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face)) {
        return fail("Failed to load font: " + freetype_error_text(error));
    }
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // The descender is negative, so ascender 1900 and descender −500 give 2400 units per line.
    const int line_units = hhea ? hhea->Ascender - hhea->Descender : 0;
    // Zero or a missing header is rejected because scale_for divides by line_units; the face is
    // freed here since no FontFace owns it yet.
    if (line_units <= 0) {
        FT_Done_Face(face);
        return fail("Failed to load font: no usable horizontal header");
    }
    // Extremes are clamped so min values are at most 0 and the max at least 0, keeping the row
    // counts non-negative.
    return FontFace(library, face, line_units, std::min<long>(face->bbox.xMin, 0), std::min<long>(face->bbox.yMin, 0),
                    std::max<long>(face->bbox.yMax, 0));
}

std::int32_t FontFace::rows_above(float size) const {
    // With yMax 2000 and 2400 line units at size 24, the scale is 0.01, so the reach is ceil(20) +
    // 2 = 22 rows.
    return static_cast<std::int32_t>(std::ceil(scale_for(size) * static_cast<float>(max_y_units_))) + 2;
}

std::int32_t FontFace::rows_below(float size) const {
    return static_cast<std::int32_t>(std::ceil(scale_for(size) * static_cast<float>(-min_y_units_))) + 2;
}

}  // namespace velmora::printer
