// Built with AVX2 enabled; used only on processors that have it.
// Only the entry points have external linkage, and no library inline function is called:
// tools/check-isa-symbols.sh checks the object.
#include "engine/match_kernels.h"
#include "engine/match_kernels_formula.h"
#include "engine/match_kernels_internal.h"

#include <immintrin.h>

#include <cstring>

namespace match_kernels {
namespace {

// Glyph bytes of at most 64: each lane multiplies a broadcast quad of block bytes with a
// quad of its glyph's bytes and adds the four products; a group is two halves of 8 lanes.
void DotNarrow(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    const __m256i ones = _mm256_set1_epi16(1);
    const auto* glyphs = reinterpret_cast<const __m256i*>(bank.interleaved);
    for (int group = 0; group < bank.groups; ++group) {
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (int t = 0; t < bank.quads; ++t, glyphs += 2) {
            std::int32_t quad;
            std::memcpy(&quad, block + 4 * t, 4);
            const __m256i broadcast = _mm256_set1_epi32(quad);
            low = _mm256_add_epi32(
                low, _mm256_madd_epi16(_mm256_maddubs_epi16(broadcast, _mm256_loadu_si256(glyphs)),
                                       ones));
            high = _mm256_add_epi32(
                high, _mm256_madd_epi16(
                          _mm256_maddubs_epi16(broadcast, _mm256_loadu_si256(glyphs + 1)), ones));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + group * kLanes), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + group * kLanes + 8), high);
    }
}

} // namespace

// Any glyph bytes: bytes widen to 16 bits, and a pair of products (at most 130050) to 32.
void DotWideAvx2(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    const __m256i zero = _mm256_setzero_si256();
    for (int g = 0; g < bank.count; ++g) {
        const std::uint8_t* glyph = bank.rows + static_cast<size_t>(g) * bank.rowStride;
        __m256i total = zero;
        for (int i = 0; i < bank.rowStride; i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(glyph + i));
            total = _mm256_add_epi32(total, _mm256_madd_epi16(_mm256_unpacklo_epi8(a, zero),
                                                              _mm256_unpacklo_epi8(b, zero)));
            total = _mm256_add_epi32(total, _mm256_madd_epi16(_mm256_unpackhi_epi8(a, zero),
                                                              _mm256_unpackhi_epi8(b, zero)));
        }
        __m128i half =
            _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
        sums[g] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(half));
    }
}

namespace {

void Dot(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    if (bank.narrow) {
        DotNarrow(block, bank, sums);
    } else {
        DotWideAvx2(block, bank, sums);
    }
}

// Scores come padded with -inf to a multiple of 8.
int FirstMax(const float* scores, int count) {
    __m256 best = _mm256_loadu_ps(scores);
    for (int g = 8; g < count; g += 8) {
        best = _mm256_max_ps(best, _mm256_loadu_ps(scores + g));
    }
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(best), _mm256_extractf128_ps(best, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    const __m256 top = _mm256_set1_ps(_mm_cvtss_f32(half));
    for (int g = 0; g < count; g += 8) {
        const int equal =
            _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(scores + g), top, _CMP_EQ_OQ));
        if (equal != 0) {
            return g + __builtin_ctz(static_cast<unsigned>(equal));
        }
    }
    return 0;
}

} // namespace

int FirstMaxAvx2(const float* scores, int count) {
    return FirstMax(scores, count);
}

Kernels Avx2Kernels() {
    return {"avx2", Dot, ScoreFormulaWithTop, FirstOfScalar, FirstMax, nullptr};
}

} // namespace match_kernels
