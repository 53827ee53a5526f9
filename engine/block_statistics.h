// Per-cell measures over pixel buffers seen from the top down: the average colour of a
// block of the colour copy, and how well a glyph's pixel copy correlates with a block of
// the grey copy. nPitch is the step in bytes from one row to the next one down; it is
// negative where the rows are stored bottom-up, with the buffer pointing at the top row.
#pragma once

#include "platform/win_types.h"

// The Pearson correlation of the glyph copy (width x height bytes, top row first) with the
// equally sized block of the grey buffer whose top-left pixel is (nLeft, nTop).
// -1.0 for a null buffer or glyph, -2.0 for a block outside the buffer.
float BlockCorrelation(const BYTE* pGrey, int nPitch, int nRows, int nLeft, int nTop,
                       const BYTE* pGlyph, int nWidth, int nHeight);

// Mean and variance of one side (image block or glyph) of a correlation, kept so that a
// cell's and a glyph's share is worked out once. BlockCorrelation and the cell matcher both
// score through these, so they give the same score to the bit.
struct BlockMoments {
    DWORD sum = 0;
    double mean = 0.0;
    double variance = 0.0;
    double root = 0.0; // square root of the variance when that is above 0
};

BlockMoments MomentsFromSums(DWORD sum, DWORD sumSquares, int nPixels);

// The score of a glyph against a block of nPixels pixels, from both sides' moments and the
// sum of their products.
// The score when the block or the glyph is flat: no correlation, so the means are compared.
// It never falls as the glyph's mean rises.
inline double FlatCorrelation(double imageMean, double glyphMean) {
    constexpr double kOneOver255 = 0.00392156862745098;
    return 1.0 - (imageMean - glyphMean) * kOneOver255;
}

double CorrelationFromMoments(const BlockMoments& image, const BlockMoments& glyph, DWORD sumIG,
                              int nPixels);

// Average colour, as 0x00BBGGRR, of the block nLeft <= x < nRight, nTop <= y < nBottom of a
// buffer of 4 bytes per pixel (blue, green, red, unused). 0 on success, -1 for bad arguments
// (pColor then untouched).
int BlockAverageColor(const BYTE* pColor, int nPitch, int nRows, int nLeft, int nTop, int nRight,
                      int nBottom, COLORREF* pAverage);
