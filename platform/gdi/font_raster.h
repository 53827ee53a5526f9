// A font rendered once, for all 256 character codes, into two-level (ink or paper)
// rasters. After loading it is never changed, so any thread may draw with it.
#pragma once

#include "platform/win_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi_detail {

// The cell height of a font asked for with height 0, and of a device context's own font.
constexpr int kDefaultCellHeight = 16;

// Ink pixels x0 <= x < x1 of one row; drawing fills whole runs, not single pixels.
struct InkRun {
    std::int16_t y;  // from the top of the character cell
    std::int16_t x0; // from the pen position
    std::int16_t x1;
};

struct GlyphRaster {
    int advance = 0;
    std::vector<InkRun> ink; // row by row from the top
    // When all ink lies in the rows of the character's cell and in the 64 pixels from the
    // pen position on: per row of the cell, bit x set for ink at x. Empty otherwise.
    std::vector<std::uint64_t> rowMasks;
    int inkRight = 0; // the ink's right edge from the pen position, with rowMasks
};

class FontRaster {
public:
    // A face with no glyphs: measures zero and draws nothing.
    FontRaster() = default;

    // Renders the built-in face so that its character cell is cellHeight pixels high and
    // every code takes one cell. Null when the face cannot be loaded.
    static std::unique_ptr<FontRaster> Load(int cellHeight);

    int CellHeight() const { return m_cellHeight; }
    const GlyphRaster& Glyph(BYTE code) const { return m_glyphs[code]; }

private:
    int m_cellHeight = 0;
    std::array<GlyphRaster, 256> m_glyphs;
};

} // namespace gdi_detail
