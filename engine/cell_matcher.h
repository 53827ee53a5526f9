// Picks the best character for one cell. The result is the one that scoring every
// candidate with BlockCorrelation, sorting highest first and taking the lowest code among
// equal best scores would give, but the glyph side of the correlation is worked out once
// per conversion, the cell side once per cell, and the products in SIMD.
#pragma once

#include "engine/block_statistics.h"
#include "engine/match_kernels.h"

#include <vector>

class CGlyphSet;

// Candidates are the codes '0' to 'y'.
constexpr int kFirstCandidateCode = 48;
constexpr int kLastCandidateCode = 121;

class CCellMatcher {
public:
    // Candidates: selected codes in the range whose glyphs have a width and height above 0.
    CCellMatcher(const BYTE* pSelection, const CGlyphSet& glyphSet,
                 match_kernels::Kernels kernels = match_kernels::BestKernels());

    // The chosen code for the block whose top-left pixel is (x, y), or -1 when no scored
    // candidate beats the threshold. Not reentrant: it works in the matcher's own scratch.
    int Match(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
              double threshold);

    bool HasCandidates() const { return !m_classes.empty(); }

private:
    // Candidates whose glyphs share one size, in ascending code order.
    struct SizeClass {
        SizeClass(int w, int h) : width(w), height(h), bank(w * h) {}
        int width;
        int height;
        match_kernels::GlyphBank bank;
        std::vector<int> codes;
        std::vector<BlockMoments> moments;
        std::vector<double> means;
        std::vector<double> roots;
        std::vector<int> irregular; // flat or empty glyphs: the full formula applies
        std::vector<int> missing;   // glyphs without a pixel copy: they score -1.0
        std::vector<float> scores;  // one per glyph, padded to whole groups with -inf
        std::vector<BYTE> block;    // the cell's pixels like a glyph copy, zero padded
    };
    struct Choice {
        int code;
        float score;
    };

    void AddCandidate(int code, const CGlyphSet& glyphSet);
    Choice BestOfClass(SizeClass& sizeClass, const BYTE* pGrey, int nPitch, int x, int y);

    std::vector<SizeClass> m_classes;
    match_kernels::Kernels m_kernels;
    std::vector<std::uint32_t> m_products;
};
