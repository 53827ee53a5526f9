#include "engine/matching_pass.h"
#include "engine/band_pass.h"
#include "engine/block_statistics.h"
#include "engine/cell_matcher.h"

#include <algorithm>

namespace {

// The buffers are read a block at a time across many rows at once, a pattern the
// processor's own prefetching follows poorly: ask for the rows' bytes a little ahead.
constexpr int kPrefetchDistance = 512;

void PrefetchAhead(const BYTE* pBuffer, int nPitch, int byteOffset, int y, int rows) {
    const BYTE* pAhead = pBuffer + static_cast<long>(y) * nPitch + byteOffset + kPrefetchDistance;
    for (int j = 0; j < rows; ++j, pAhead += nPitch) {
        __builtin_prefetch(pAhead);
    }
}

// Every cell of row r: its colour, and its character when the matcher has candidates.
void MatchRow(const ConversionJob& job, int r, CCellMatcher& matcher, int* pMatchGrid,
              DWORD* pColorGrid) {
    const int cw = job.nCellWidth;
    const int ch = job.nCellHeight;
    const int y = r * ch;
    for (int c = 0; c < job.nCols; ++c) {
        const int x = c * cw;
        PrefetchAhead(job.pColor, job.nColorPitch, 4 * x, y, ch);
        BlockAverageColor(job.pColor, job.nColorPitch, job.nHeight, x, y, x + cw, y + ch,
                          &pColorGrid[r * job.nCols + c]);
    }
    if (matcher.HasCandidates()) {
        matcher.MatchRun(job.pGrey, job.nGreyPitch, job.nWidth, job.nHeight, 0, y, cw, job.nCols,
                         job.threshold, &pMatchGrid[r * job.nCols]);
    }
}

} // namespace

void RunMatchingPass(const ConversionJob& job, int* pMatchGrid, DWORD* pColorGrid,
                     const ProgressReporter& report) {
    if (job.nCols == 0 || job.nRows == 0) {
        return;
    }
    int cancelledAt = -1;
    BandPass pass;
    pass.rows = job.nRows;
    pass.threads = PassThreads(job.nThreads);
    pass.work = [&](BandSource& source) {
        // Each thread matches in scratch of its own.
        CCellMatcher matcher(job.selection.data(), *job.pGlyphSet);
        for (RowBand band; source.Next(band);) {
            for (int r = band.first; r < band.last; ++r) {
                MatchRow(job, r, matcher, pMatchGrid, pColorGrid);
            }
        }
    };
    pass.rowComplete = [&](int r) {
        const double reached = static_cast<double>((r + 1) * job.nCellHeight) / job.nHeight;
        if (report(static_cast<float>(reached * 0.5))) {
            cancelledAt = r;
        }
        return cancelledAt >= 0;
    };
    RunBandPass(pass);
    if (cancelledAt >= 0) {
        // A cancel drops every match, and keeps the colours of the rows reported before it:
        // rows that other threads measured ahead go back to 0.
        std::fill_n(pMatchGrid, job.nCols * job.nRows, -1);
        const int kept = (cancelledAt + 1) * job.nCols;
        std::fill(pColorGrid + kept, pColorGrid + job.nCols * job.nRows, 0);
    }
}
