// Built with AVX-512 (F, VL, DQ, BW, VNNI) enabled; used only on processors that have it.
#include "engine/match_kernels.h"
#include "engine/match_kernels_formula.h"
#include "engine/match_kernels_internal.h"

#include <immintrin.h>

#include <cstring>
#include <limits>

namespace match_kernels {
namespace {

// Glyph bytes of at most 64 (so they read as signed): one dot-product instruction adds the
// four products of a broadcast quad of block bytes with a quad of each of 16 glyphs.
void DotNarrow(const std::uint8_t* block, const GlyphBank& bank, std::uint32_t* sums) {
    const auto* glyphs = reinterpret_cast<const __m512i*>(bank.interleaved.data());
    for (int group = 0; group < bank.groups; ++group) {
        __m512i total = _mm512_setzero_si512();
        for (int t = 0; t < bank.quads; ++t) {
            std::int32_t quad;
            std::memcpy(&quad, block + 4 * t, 4);
            total =
                _mm512_dpbusd_epi32(total, _mm512_set1_epi32(quad), _mm512_loadu_si512(glyphs++));
        }
        _mm512_storeu_si512(sums + group * kLanes, total);
    }
}

// The formula eight glyphs at a time, in the same operations and order as ScoreFormula,
// keeping the highest score as it goes. The last, partial run of eight stores only its
// own scores.
float ScoreWithTop(const std::uint32_t* products, int count, const BlockSide& block,
                   const double* means, const double* roots, float* scores) {
    const __m512d n = _mm512_set1_pd(block.pixels);
    const __m512d meanI = _mm512_set1_pd(block.mean);
    const __m512d rootI = _mm512_set1_pd(block.root);
    __m256 top = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
    for (int g = 0; g < count; g += 8) {
        const __m512d product = _mm512_maskz_cvtepi32_pd(
            0xFF, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(products + g)));
        const __m512d numerator = _mm512_sub_pd(_mm512_div_pd(product, n),
                                                _mm512_mul_pd(meanI, _mm512_loadu_pd(means + g)));
        const __m512d score =
            _mm512_div_pd(numerator, _mm512_mul_pd(_mm512_loadu_pd(roots + g), rootI));
        const __m256 narrow = _mm512_maskz_cvtpd_ps(0xFF, score);
        const int left = count - g;
        const auto lanes = static_cast<__mmask8>(left >= 8 ? 0xFF : (1u << left) - 1);
        _mm256_mask_storeu_ps(scores + g, lanes, narrow);
        // A NaN in the first operand gives the second: NaN scores never become the top.
        top = _mm256_mask_max_ps(top, lanes, narrow, top);
    }
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(top), _mm256_extractf128_ps(top, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    return _mm_cvtss_f32(half);
}

int FirstOf(const float* scores, int count, float top) {
    const __m512 wanted = _mm512_set1_ps(top);
    for (int g = 0; g < count; g += 16) {
        const int left = count - g;
        const auto lanes = static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1);
        const __mmask16 equal =
            _mm512_mask_cmp_ps_mask(lanes, _mm512_loadu_ps(scores + g), wanted, _CMP_EQ_OQ);
        if (equal != 0) {
            return g + __builtin_ctz(static_cast<unsigned>(equal));
        }
    }
    return 0;
}

void Dot(const std::uint8_t* block, const GlyphBank& bank, std::uint32_t* sums) {
    if (bank.narrow) {
        DotNarrow(block, bank, sums);
    } else {
        DotWideAvx2(block, bank, sums);
    }
}

} // namespace

Kernels Avx512Kernels() {
    return {Dot, ScoreWithTop, FirstOf, FirstMaxAvx2};
}

} // namespace match_kernels
