// Everything one conversion works on, as plain data: made whole before the worker starts and
// only read while it runs, so the matching and drawing passes need no window and any number
// of threads may read one job at once.
#pragma once

#include "platform/win_types.h"

#include <array>
#include <cstdint>
#include <functional>

class CGlyphSet;
class fipImage;

// How the art is drawn. Held as a signed 32-bit value: a value other than these three
// draws nothing.
enum class ArtMode : std::int32_t { BlackAndWhite = 0, SparseColor = 1, DenseColor = 2 };

// One entry per character code: nonzero where the code may be placed.
using CharSelection = std::array<BYTE, 256>;

struct ConversionJob {
    CharSelection selection{};
    double threshold = 0.0; // a cell takes a character only for a score above it
    const CGlyphSet* pGlyphSet = nullptr;
    ArtMode artMode = ArtMode::BlackAndWhite;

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

    // Threads that block statistics, matching and drawing run on, the worker's own
    // included: 0 for one per processor that the worker may run on; tests set a count.
    int nThreads = 0;
};

// The job for the two working copies of one picture, an 8-bit grey one and a 32-bit colour
// one, cut into the cells of pGlyphSet; the copies must outlive the job. Copies that are
// missing, of another depth or of different sizes, or a glyph set without a measurable
// space, give no cells. Nothing is selected yet: the selection, threshold and mode are the
// caller's to set.
ConversionJob MakeConversionJob(const fipImage* pGrey, const fipImage* pColor,
                                const CGlyphSet* pGlyphSet);

// Moves the progress bar to fraction (0 to 1); returns nonzero once Cancel was pressed.
using ProgressReporter = std::function<BOOL(float)>;
