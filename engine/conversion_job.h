// Everything one conversion works on, as plain data: the matching and drawing passes read
// only this, so they run without a window.
#pragma once

#include "platform/win_types.h"

#include <functional>

class CGlyphSet;

struct ConversionJob {
    const BYTE* pSelection = nullptr; // 256 entries, nonzero for a selected code
    double threshold = 0.0;
    const CGlyphSet* pGlyphSet = nullptr;
    int nArtMode = 0;

    // The working copies' rows from the top down, read in place (pitches are negative):
    // 8-bit grey and 32-bit colour, W x H pixels.
    const BYTE* pGrey = nullptr;
    int nGreyPitch = 0;
    const BYTE* pColor = nullptr;
    int nColorPitch = 0;
    int nWidth = 0;
    int nHeight = 0;

    // Cells are the size of the space glyph; remainders right and below are no cell's.
    int nCellWidth = 0;
    int nCellHeight = 0;
    int nCols = 0;
    int nRows = 0;
};

// Moves the progress bar to fraction (0 to 1); returns nonzero once Cancel was pressed.
using ProgressReporter = std::function<BOOL(float)>;

// Cell size from the glyph set's space, and the number of whole cells across and down.
// A glyph set without a measurable space gives no cells.
void SetCellGeometry(ConversionJob& job);
