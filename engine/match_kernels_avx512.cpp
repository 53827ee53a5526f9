// Built with AVX-512 (F, VL, DQ, BW, VNNI) enabled; used only on processors that have it.
// Only the entry points have external linkage, and no library inline function is called:
// tools/check-isa-symbols.sh checks the object.
#include "engine/match_kernels.h"
#include "engine/match_kernels_formula.h"
#include "engine/match_kernels_internal.h"

#include <immintrin.h>

#include <cstring>

namespace match_kernels {
namespace {

// Glyph bytes of at most 64 (so they read as signed): one dot-product instruction adds the
// four products of a broadcast quad of block bytes with a quad of each of 16 glyphs. N
// groups side by side share each broadcast and keep N sums in flight.
template <int N>
void DotGroups(const std::uint8_t* block, const __m512i* glyphs, int quads, std::uint32_t* sums) {
    __m512i total[N];
    for (int k = 0; k < N; ++k) {
        total[k] = _mm512_setzero_si512();
    }
    for (int t = 0; t < quads; ++t) {
        std::int32_t quad;
        std::memcpy(&quad, block + 4 * t, 4);
        const __m512i broadcast = _mm512_set1_epi32(quad);
        for (int k = 0; k < N; ++k) {
            total[k] = _mm512_dpbusd_epi32(total[k], broadcast,
                                           _mm512_loadu_si512(glyphs + k * quads + t));
        }
    }
    for (int k = 0; k < N; ++k) {
        _mm512_storeu_si512(sums + k * kLanes, total[k]);
    }
}

void DotNarrow(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    const auto* glyphs = reinterpret_cast<const __m512i*>(bank.interleaved);
    const int quads = bank.quads;
    int group = 0;
    for (; bank.groups - group >= 3; group += 3) {
        DotGroups<3>(block, glyphs + group * quads, quads, sums + group * kLanes);
    }
    switch (bank.groups - group) {
    case 2:
        DotGroups<2>(block, glyphs + group * quads, quads, sums + group * kLanes);
        break;
    case 1:
        DotGroups<1>(block, glyphs + group * quads, quads, sums + group * kLanes);
        break;
    default:
        break;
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
    __m256 top = _mm256_set1_ps(kNoScore);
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

// The masked forms of these intrinsics, with every lane set, keep GCC 12's headers from
// warning about their undefined pass-through operand.
constexpr __mmask16 kAll = 0xFFFF;

float Highest(__m512 values) {
    const __m256 upper = _mm512_maskz_extractf32x8_ps(0xFF, values, 1);
    const __m256 lower = _mm512_maskz_extractf32x8_ps(0xFF, values, 0);
    __m256 eight = _mm256_max_ps(lower, upper);
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(eight), _mm256_extractf128_ps(eight, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    return _mm_cvtss_f32(half);
}

// Per glyph, with s = products / pixels and m = the block's mean times the glyph's:
// estimate = (s - m) / root and bound = (s + m) x kBoundFactor / root. The highest score
// times the block's root is at least the highest estimate less its bound; a glyph is kept
// when its estimate plus its bound reaches that, less a margin for scores that round to
// the same float.
void Shortlist(const std::uint32_t* products, int groups, const FloatBlockSide& block,
               const FloatGlyphView& glyphs, float* highs, std::uint16_t* masks) {
    const __m512 inversePixels = _mm512_set1_ps(block.inversePixels);
    const __m512 meanI = _mm512_set1_ps(block.mean);
    __m512 lowTop = _mm512_set1_ps(kNoScore);
    __m512 highTop = lowTop;
    for (int g = 0; g < groups; ++g) {
        const int at = g * kLanes;
        const __m512 share = _mm512_mul_ps(
            _mm512_maskz_cvtepi32_ps(kAll, _mm512_loadu_si512(products + at)), inversePixels);
        const __m512 meanG = _mm512_loadu_ps(glyphs.means + at);
        const __m512 estimate = _mm512_mul_ps(_mm512_fnmadd_ps(meanI, meanG, share),
                                              _mm512_loadu_ps(glyphs.inverseRoots + at));
        const __m512 bound = _mm512_mul_ps(_mm512_fmadd_ps(meanI, meanG, share),
                                           _mm512_loadu_ps(glyphs.boundScales + at));
        const __m512 high = _mm512_add_ps(estimate, bound);
        _mm512_storeu_ps(highs + at, high);
        // A NaN in the first operand gives the second: NaN glyphs never count.
        lowTop = _mm512_maskz_max_ps(kAll, _mm512_sub_ps(estimate, bound), lowTop);
        highTop = _mm512_maskz_max_ps(kAll, high, highTop);
    }
    const float low = Highest(lowTop);
    const float high = Highest(highTop);
    // Floats that round from the same double lie within 2^-23 of their size of each other.
    // The larger magnitude through builtins, not std::fabs and std::max (see GlyphBankView).
    const float lowSize = __builtin_fabsf(low);
    const float highSize = __builtin_fabsf(high);
    const float margin = 0x1p-20f * (lowSize < highSize ? highSize : lowSize) + 1e-30f;
    const __m512 threshold = _mm512_set1_ps(low - margin);
    for (int g = 0; g < groups; ++g) {
        masks[g] = _mm512_cmp_ps_mask(_mm512_loadu_ps(highs + g * kLanes), threshold, _CMP_GE_OQ);
    }
}

void Dot(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    if (bank.narrow) {
        DotNarrow(block, bank, sums);
    } else {
        DotWideAvx2(block, bank, sums);
    }
}

} // namespace

Kernels Avx512Kernels() {
    return {"avx512", Dot, ScoreWithTop, FirstOf, FirstMaxAvx2, Shortlist};
}

} // namespace match_kernels
