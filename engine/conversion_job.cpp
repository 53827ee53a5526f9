/*
 * Builds a ConversionJob over two image copies read top-down in place, sizing cells from the space
 * glyph and leaving zero columns and rows when either copy or the space glyph cannot be used.
 */
#include "engine/conversion_job.h"
#include "engine/glyph_set.h"
#include "engine/top_down_rows.h"

ConversionJob MakeConversionJob(const fipImage* pGrey, const fipImage* pColor,
                                const CGlyphSet* pGlyphSet) {
    ConversionJob job;
    job.pGlyphSet = pGlyphSet;
    const TopDownRows grey = ReadTopDown(pGrey, 8);
    const TopDownRows color = ReadTopDown(pColor, 32);
    job.pGrey = grey.pTop;
    job.nGreyPitch = grey.nPitch;
    job.pColor = color.pTop;
    job.nColorPitch = color.nPitch;
    job.nWidth = grey.nWidth;
    job.nHeight = grey.nHeight;

    job.nCellWidth = pGlyphSet != nullptr ? pGlyphSet->m_nGlyphWidth[' '] : 0;
    job.nCellHeight = pGlyphSet != nullptr ? pGlyphSet->m_nGlyphHeight[' '] : 0;
    // Without both copies, of the same size, no cell can be measured.
    const bool hasCells = job.nCellWidth > 0 && job.nCellHeight > 0 && grey.pTop != nullptr &&
                          color.pTop != nullptr && color.nWidth == grey.nWidth &&
                          color.nHeight == grey.nHeight;
    // Truncating division: a 100-pixel-wide image with 8-pixel cells gives 12 columns, and its
    // last 4 pixels belong to no cell.
    job.nCols = hasCells ? job.nWidth / job.nCellWidth : 0;
    job.nRows = hasCells ? job.nHeight / job.nCellHeight : 0;
    return job;
}
