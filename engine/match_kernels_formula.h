// The score formula's last step, shared by the plain and the AVX2 build of the kernels so
// both vectorise the same source. It must give what CorrelationFromMoments gives: the same
// operations in the same order, no fused multiply-add.
#pragma once

#include "engine/match_kernels.h"

#include <limits>

namespace match_kernels {
namespace {

// Below every score. A constant, so no library function is called for it at run time.
constexpr float kNoScore = -std::numeric_limits<float>::infinity();

inline void ScoreFormula(const std::uint32_t* products, int count, const BlockSide& block,
                         const double* means, const double* roots, float* scores) {
    for (int g = 0; g < count; ++g) {
        scores[g] = ExactScore(products[g], block, means[g], roots[g]);
    }
}

// The formula over every glyph, then the highest score (NaN ones never compare higher).
inline float ScoreFormulaWithTop(const std::uint32_t* products, int count, const BlockSide& block,
                                 const double* means, const double* roots, float* scores) {
    ScoreFormula(products, count, block, means, roots, scores);
    float top = kNoScore;
    for (int g = 0; g < count; ++g) {
        top = scores[g] > top ? scores[g] : top;
    }
    return top;
}

inline int FirstOfScalar(const float* scores, int count, float top) {
    for (int g = 0; g < count; ++g) {
        if (scores[g] == top) {
            return g;
        }
    }
    return 0;
}

} // namespace
} // namespace match_kernels
