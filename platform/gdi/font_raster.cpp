#include "platform/gdi/font_raster.h"
#include "platform/gdi/built_in_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace gdi_detail {
namespace {

using GlyphRasters = std::array<GlyphRaster, 256>;

// The face's missing-glyph box.
constexpr FT_UInt kMissingGlyph = 0;

// Ink rows count from the baseline, negative above it.
GlyphRaster RenderGlyph(FT_Face face, FT_UInt index) {
    GlyphRaster raster;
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
        const int y = static_cast<int>(row) - slot->bitmap_top;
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

// Codes are taken as Latin-1. Every code takes one cell of the face's fixed advance, the
// space's; a code without a glyph of its own, or with one that does not advance, shows the
// missing-glyph box.
GlyphRasters RenderCodes(FT_Face face) {
    GlyphRasters glyphs;
    const GlyphRaster missing = RenderGlyph(face, kMissingGlyph);
    for (int code = 0; code < 256; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        glyphs[code] = index == kMissingGlyph ? missing : RenderGlyph(face, index);
        if (glyphs[code].advance <= 0) {
            glyphs[code] = missing;
        }
    }
    const int advance = glyphs[' '].advance;
    for (GlyphRaster& glyph : glyphs) {
        glyph.advance = advance;
    }
    return glyphs;
}

// The rows of ink that the matched characters, '0' to 'y', reach above the baseline and
// from it down.
struct InkExtent {
    int above = 0;
    int below = 0;
};

InkExtent MatchedInk(const GlyphRasters& glyphs) {
    InkExtent extent;
    for (int code = '0'; code <= 'y'; ++code) {
        for (const InkRun& run : glyphs[code].ink) {
            extent.above = std::max(extent.above, -run.y);
            extent.below = std::max(extent.below, run.y + 1);
        }
    }
    return extent;
}

void MoveDown(GlyphRasters& glyphs, int rows) {
    for (GlyphRaster& glyph : glyphs) {
        for (InkRun& run : glyph.ink) {
            run.y = static_cast<std::int16_t>(run.y + rows);
        }
    }
}

// Renders the face, sized by a cell request, into a character cell cellHeight pixels high.
// Should the hinted ink of the matched characters not fit, the face is made a pixel smaller
// until it does, and the baseline is moved so that none of it is cut off.
GlyphRasters RenderInCell(FT_Face face, int cellHeight) {
    GlyphRasters glyphs = RenderCodes(face);
    InkExtent ink = MatchedInk(glyphs);
    for (int ppem = face->size->metrics.y_ppem - 1; ppem > 0 && ink.above + ink.below > cellHeight;
         --ppem) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
        glyphs = RenderCodes(face);
        ink = MatchedInk(glyphs);
    }
    const double span = static_cast<double>(face->ascender) - face->descender;
    const int proportional = static_cast<int>(std::lround(cellHeight * face->ascender / span));
    MoveDown(glyphs,
             std::clamp(proportional, ink.above, std::max(ink.above, cellHeight - ink.below)));
    return glyphs;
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
    if (cellHeight <= 0) {
        return nullptr;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    std::unique_ptr<FontRaster> font;
    FT_Face face = nullptr;
    const std::span<const unsigned char> file = BuiltInFace();
    // A cell request sizes the face so that ascender plus descender is cellHeight, which is
    // what a positive font height asks for.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, cellHeight * 64, 0, 0};
    if (FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) ==
            0 &&
        face->ascender - face->descender > 0 && FT_Request_Size(face, &request) == 0) {
        font = std::make_unique<FontRaster>();
        font->m_cellHeight = cellHeight;
        font->m_glyphs = RenderInCell(face, cellHeight);
        for (GlyphRaster& glyph : font->m_glyphs) {
            MaskRows(glyph, cellHeight);
        }
    }
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
}

} // namespace gdi_detail
