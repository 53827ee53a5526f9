// Built with AVX2 enabled; called only on processors that have it.
#include "engine/dot_kernels.h"

#include <immintrin.h>

namespace dot_kernels {

// Each glyph starts g x length bytes into glyphs, the same layout the scalar kernel reads.
void DotAvx2(const std::uint8_t* block, const std::uint8_t* glyphs, int length, int count,
             std::uint32_t* sums) {
    const __m256i zero = _mm256_setzero_si256();
    for (int g = 0; g < count; ++g) {
        const std::uint8_t* glyph = glyphs + static_cast<long>(g) * length;
        __m256i total = zero;
        // Steps 32 bytes at a time, relying on the padding to a multiple of 32 that both sides
        // share.
        for (int i = 0; i < length; i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(glyph + i));
            // Bytes widen to 16 bits; each pair of products (at most 130050) fits 32 bits.
            total = _mm256_add_epi32(total, _mm256_madd_epi16(_mm256_unpacklo_epi8(a, zero),
                                                              _mm256_unpacklo_epi8(b, zero)));
            total = _mm256_add_epi32(total, _mm256_madd_epi16(_mm256_unpackhi_epi8(a, zero),
                                                              _mm256_unpackhi_epi8(b, zero)));
        }
        // Folds the eight 32-bit partial sums: adding the high half to the low one leaves four;
        // 0x4E swaps the 64-bit halves and 0xB1 swaps neighbouring lanes, so lane 0 ends with the
        // total, wrapping like the scalar sum.
        __m128i half =
            _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
        sums[g] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(half));
    }
}

} // namespace dot_kernels
