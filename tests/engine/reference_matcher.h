// The cell choice done the plain way: score every candidate with BlockCorrelation, sort
// all 128 records with qsort and CompareCandidates, and take the lowest code among the
// records that share the first one's score.
#pragma once

#include "engine/block_statistics.h"
#include "engine/glyph_set.h"
#include "engine/match_candidate.h"

#include <cstdlib>

inline int ReferenceMatch(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
                          const BYTE* pSelection, const CGlyphSet& glyphs, double threshold) {
    MatchCandidate records[128] = {};
    int nScored = 0;
    bool scored[128] = {};
    for (int code = 48; code <= 121; ++code) {
        records[code] = {static_cast<BYTE>(code), 0.0f};
        const int w = glyphs.m_nGlyphWidth[code];
        const int h = glyphs.m_nGlyphHeight[code];
        if (pSelection[code] && w > 0 && h > 0 && x + w <= nWidth && y + h <= nHeight) {
            records[code].fScore =
                BlockCorrelation(pGrey, nPitch, nHeight, x, y, glyphs.m_pGlyphBits[code], w, h);
            scored[code] = true;
            ++nScored;
        }
    }
    if (nScored == 0) {
        return -1;
    }
    std::qsort(records, 128, sizeof(MatchCandidate), CompareCandidates);
    int winner = records[0].nCode;
    for (int i = 1; i < 128 && CompareCandidates(&records[0], &records[i]) == 0; ++i) {
        if (scored[records[i].nCode] && records[i].nCode < winner) {
            winner = records[i].nCode;
        }
    }
    return static_cast<double>(records[0].fScore) > threshold ? winner : -1;
}
