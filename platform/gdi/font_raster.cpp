#include "platform/gdi/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>

namespace gdi_detail {
namespace {

struct FaceLocation {
    std::string file;
    int index = 0;
};

bool FindMonospaceFace(FaceLocation& location) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        location.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &location.index) != FcResultMatch) {
            location.index = 0;
        }
    }
    FcPatternDestroy(match);
    return found;
}

// Codes are taken as Latin-1; codes without a glyph get the face's missing-glyph box.
GlyphRaster RenderGlyph(FT_Face face, BYTE code, int baseline) {
    GlyphRaster raster;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
        return raster;
    }
    const FT_GlyphSlot slot = face->glyph;
    raster.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return raster;
    }
    const auto isInk = [&bitmap](unsigned row, unsigned col) {
        const unsigned char* bits = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        return (bits[col >> 3] & (0x80 >> (col & 7))) != 0;
    };
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = baseline - slot->bitmap_top + static_cast<int>(row);
        for (unsigned col = 0; col < bitmap.width;) {
            if (!isInk(row, col)) {
                ++col;
                continue;
            }
            const unsigned start = col;
            while (col < bitmap.width && isInk(row, col)) {
                ++col;
            }
            raster.ink.push_back({static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(slot->bitmap_left + start),
                                  static_cast<std::int16_t>(slot->bitmap_left + col)});
        }
    }
    return raster;
}

// The ink as bit masks per row, when it all lies in the cell's rows and the first 64
// pixels from the pen position.
void MaskRows(GlyphRaster& raster, int cellHeight) {
    const auto fits = [&](const InkRun& run) {
        return run.y >= 0 && run.y < cellHeight && run.x0 >= 0 && run.x1 <= 64;
    };
    if (raster.advance > 64 || !std::all_of(raster.ink.begin(), raster.ink.end(), fits)) {
        return;
    }
    raster.rowMasks.assign(cellHeight, 0);
    for (const InkRun& run : raster.ink) {
        for (int x = run.x0; x < run.x1; ++x) {
            raster.rowMasks[run.y] |= std::uint64_t{1} << x;
        }
        raster.inkRight = std::max<int>(raster.inkRight, run.x1);
    }
}

} // namespace

std::unique_ptr<FontRaster> FontRaster::Load(int cellHeight) {
    FaceLocation location;
    if (cellHeight <= 0 || !FindMonospaceFace(location)) {
        return nullptr;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    std::unique_ptr<FontRaster> font;
    FT_Face face = nullptr;
    if (FT_New_Face(library, location.file.c_str(), location.index, &face) == 0) {
        // A cell request sizes the face so that ascender plus descender is cellHeight,
        // which is what a positive font height asks for.
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, cellHeight * 64, 0, 0};
        const double span = static_cast<double>(face->ascender) - face->descender;
        if (FT_Request_Size(face, &request) == 0 && span > 0) {
            font = std::make_unique<FontRaster>();
            font->m_cellHeight = cellHeight;
            const int baseline = static_cast<int>(std::lround(cellHeight * face->ascender / span));
            for (int code = 0; code < 256; ++code) {
                font->m_glyphs[code] = RenderGlyph(face, static_cast<BYTE>(code), baseline);
                MaskRows(font->m_glyphs[code], cellHeight);
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
}

} // namespace gdi_detail
