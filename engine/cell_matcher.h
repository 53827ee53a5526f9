// Picks the best character for one cell. The result is the one that scoring every
// candidate with BlockCorrelation, sorting highest first and taking the lowest code among
// equal best scores would give, but the glyph sides of the correlation are worked out once
// per conversion, the cell side once per cell, and the products in SIMD.
#pragma once

#include "engine/block_statistics.h"
#include "engine/dot_kernels.h"

#include <vector>

class CGlyphSet;

// Candidates are the codes '0' to 'y'.
constexpr int kFirstCandidateCode = 48;
constexpr int kLastCandidateCode = 121;

class CCellMatcher {
public:
    // Candidates: selected codes in the range whose glyphs have a width and height above 0.
    CCellMatcher(const BYTE* pSelection, const CGlyphSet& glyphSet);

    // The chosen code for the block whose top-left pixel is (x, y), or -1 when no scored
    // candidate beats the threshold.
    // Not reentrant: it works in the matcher's own scratch buffers.
    int Match(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
              double threshold);

    bool HasCandidates() const { return !m_classes.empty(); }

private:
    // Candidates whose glyphs share one size.
    struct SizeClass {
        int width = 0;
        int height = 0;
        int paddedLength = 0;
        std::vector<BYTE> packedGlyphs; // paddedLength bytes per glyph, zero padded
        std::vector<int> codes;
        std::vector<BlockMoments> moments;
        std::vector<double> means;
        std::vector<double> roots;
        std::vector<int> irregular; // glyphs the shared formula does not cover
        std::vector<bool> missing;  // glyphs with no pixel copy: they score -1.0
    };

    void AddCandidate(int code, const CGlyphSet& glyphSet);
    void ScoreClass(const SizeClass& sizeClass, const BYTE* pGrey, int nPitch, int x, int y,
                    float* pScores);

    std::vector<SizeClass> m_classes;
    dot_kernels::DotFunction m_dot;
    // Scratch for one cell, sized for the largest class.
    std::vector<BYTE> m_block;
    std::vector<std::uint32_t> m_products;
    std::vector<double> m_scores;
};
