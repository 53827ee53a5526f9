#include "engine/matching_pass.h"
#include "engine/block_statistics.h"
#include "engine/cell_matcher.h"
#include "engine/glyph_set.h"

#include <algorithm>

void SetCellGeometry(ConversionJob& job) {
    job.nCellWidth = job.pGlyphSet != nullptr ? job.pGlyphSet->m_nGlyphWidth[' '] : 0;
    job.nCellHeight = job.pGlyphSet != nullptr ? job.pGlyphSet->m_nGlyphHeight[' '] : 0;
    const bool hasCells = job.nCellWidth > 0 && job.nCellHeight > 0;
    job.nCols = hasCells ? job.nWidth / job.nCellWidth : 0;
    job.nRows = hasCells ? job.nHeight / job.nCellHeight : 0;
}

void RunMatchingPass(const ConversionJob& job, int* pMatchGrid, DWORD* pColorGrid,
                     const ProgressReporter& report) {
    if (job.nCols == 0 || job.nRows == 0) {
        return;
    }
    CCellMatcher matcher(job.pSelection, *job.pGlyphSet);
    const int cw = job.nCellWidth;
    const int ch = job.nCellHeight;
    for (int r = 0; r < job.nRows; ++r) {
        for (int c = 0; c < job.nCols; ++c) {
            const int k = r * job.nCols + c;
            const int x = c * cw;
            const int y = r * ch;
            BlockAverageColor(job.pColor, job.nColorPitch, job.nHeight, x, y, x + cw, y + ch,
                              &pColorGrid[k]);
            if (matcher.HasCandidates()) {
                pMatchGrid[k] = matcher.Match(job.pGrey, job.nGreyPitch, job.nWidth, job.nHeight, x,
                                              y, job.threshold);
            }
        }
        const double reached = static_cast<double>((r + 1) * ch) / job.nHeight;
        if (report(static_cast<float>(reached * 0.5))) {
            std::fill_n(pMatchGrid, job.nCols * job.nRows, -1);
            return;
        }
    }
}
