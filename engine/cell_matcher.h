// Picks the best character for one cell. The result is the one that scoring every
// candidate with BlockCorrelation, sorting highest first and taking the lowest code among
// equal best scores would give, but the glyph side of the correlation is worked out once
// per conversion, the cell side once per cell, and the products in SIMD.
#pragma once

#include "engine/block_statistics.h"
#include "engine/match_kernels.h"

#include <cstdint>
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

    // Match for count cells side by side, cell i at (x + i x step, y), into pCodes[i].
    // Cells are taken a batch at a time, each step for the whole batch, so that the
    // processor overlaps the work of neighbouring cells.
    void MatchRun(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y, int step,
                  int count, double threshold, int* pCodes);

    bool HasCandidates() const { return !m_classes.empty(); }

private:
    static constexpr int kBatch = 16;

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
        match_kernels::FloatGlyphSide floatSide;
        std::vector<int> irregular; // flat or empty glyphs: the full formula applies
        std::vector<int> missing;   // glyphs without a pixel copy: they score -1.0
        // For flat blocks: glyphs with ink and paper by mean, highest first (lowest index
        // first among equal means); the first glyph with a copy of sum 0 and the first
        // glyph with a copy at all, or -1.
        std::vector<int> byMean;
        int firstEmpty = -1;
        int firstPresent = -1;
        std::vector<float> scores; // one per glyph, padded to whole groups with -inf
        std::vector<float> highs;  // the estimate's scratch
        // Per cell of a batch: the cell's pixels like a glyph copy (zero padded), its
        // products with every glyph and the estimate's marks.
        std::vector<BYTE> blocks;
        std::vector<std::uint32_t> products;
        std::vector<std::uint16_t> marks;
        BlockMoments images[kBatch];

        int Pixels() const { return width * height; }
        int Padded() const { return bank.groups * match_kernels::kLanes; }
        BYTE* Block(int i) { return blocks.data() + static_cast<size_t>(i) * bank.rowStride; }
        std::uint32_t* Products(int i) {
            return products.data() + static_cast<size_t>(i) * Padded();
        }
        std::uint16_t* Marks(int i) { return marks.data() + static_cast<size_t>(i) * bank.groups; }
    };
    struct Choice {
        int code;
        float score;
    };

    void AddCandidate(int code, const CGlyphSet& glyphSet);
    void PadClass(SizeClass& sizeClass);
    bool UsesShortlist(const SizeClass& sizeClass, const BlockMoments& image) const;
    // The batch steps for cells 0 to count - 1 of the batch.
    void ScoreBatch(SizeClass& sizeClass, const BYTE* pGrey, int nPitch, int x, int y, int step,
                    int count);
    Choice BestOfCell(SizeClass& sizeClass, int i);
    Choice BestOfShortlist(SizeClass& sizeClass, int i);
    Choice BestOfAll(SizeClass& sizeClass, int i);
    Choice BestOfFlat(SizeClass& sizeClass, int i);

    std::vector<SizeClass> m_classes;
    match_kernels::Kernels m_kernels;
};
