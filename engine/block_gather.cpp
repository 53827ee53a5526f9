#include "engine/block_gather.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// Running sums of bytes and of their squares, 16 bytes at a time.
struct ByteSums {
    __m128i sums = _mm_setzero_si128();    // two 64-bit sums
    __m128i squares = _mm_setzero_si128(); // four 32-bit sums

    void Add(__m128i v) {
        const __m128i zero = _mm_setzero_si128();
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
        const __m128i low = _mm_unpacklo_epi8(v, zero);
        const __m128i high = _mm_unpackhi_epi8(v, zero);
        squares = _mm_add_epi32(squares, _mm_madd_epi16(low, low));
        squares = _mm_add_epi32(squares, _mm_madd_epi16(high, high));
    }
    BlockMoments Moments(int nPixels) const {
        const __m128i s = _mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums));
        __m128i q = _mm_add_epi32(squares, _mm_shuffle_epi32(squares, 0x4E));
        q = _mm_add_epi32(q, _mm_shuffle_epi32(q, 0xB1));
        return MomentsFromSums(static_cast<DWORD>(_mm_cvtsi128_si32(s)),
                               static_cast<DWORD>(_mm_cvtsi128_si32(q)), nPixels);
    }
};

std::int32_t RowWord(const BYTE* pRow) {
    std::int32_t word;
    std::memcpy(&word, pRow, 4);
    return word;
}

// Four pixels wide, the common cell: four rows to a 16-byte chunk, built and summed in
// registers (reading back bytes just stored row by row would stall on every chunk).
BlockMoments GatherNarrow(const BYTE* pTopLeft, int nPitch, int height, int length, BYTE* block) {
    ByteSums sums;
    for (int at = 0, row = 0; at < length; at += 16, row += 4) {
        std::int32_t words[4] = {};
        for (int j = 0; j < 4 && row + j < height; ++j) {
            words[j] = RowWord(pTopLeft + static_cast<long>(row + j) * nPitch);
        }
        const __m128i chunk = _mm_set_epi32(words[3], words[2], words[1], words[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at), chunk);
        sums.Add(chunk);
    }
    return sums.Moments(4 * height);
}

} // namespace

BlockMoments GatherBlock(const BYTE* pTopLeft, int nPitch, int width, int height, int length,
                         BYTE* block) {
    if (width == 4) {
        return GatherNarrow(pTopLeft, nPitch, height, length, block);
    }
    std::memset(block, 0, length);
    for (int j = 0; j < height; ++j) {
        std::memcpy(block + j * width, pTopLeft + static_cast<long>(j) * nPitch, width);
    }
    ByteSums sums;
    for (int at = 0; at < length; at += 16) {
        sums.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at)));
    }
    return sums.Moments(width * height);
}
