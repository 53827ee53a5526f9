#include "engine/block_statistics.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Sums of each of the four bytes of the block's pixels (blue, green, red, unused), as
// unsigned 32-bit sums. All four are summed side by side in 16-bit lanes, four pixels at a
// time, and moved into 32-bit sums before a lane can overflow.
void SumChannels(const BYTE* pColor, int nPitch, int nLeft, int nTop, int nRight, int nBottom,
                 DWORD* sums) {
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;   // four 32-bit sums
    __m128i partial = zero; // eight 16-bit sums, two pixels side by side
    int added = 0;          // pixels per 16-bit sum since the last flush; 257 fit
    const auto flush = [&] {
        total = _mm_add_epi32(total, _mm_unpacklo_epi16(partial, zero));
        total = _mm_add_epi32(total, _mm_unpackhi_epi16(partial, zero));
        partial = zero;
        added = 0;
    };
    const int width = nRight - nLeft;
    for (int y = nTop; y < nBottom; ++y) {
        const BYTE* pPixel = pColor + static_cast<long>(y) * nPitch + 4 * nLeft;
        int left = width;
        for (; left >= 4; left -= 4, pPixel += 16) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPixel));
            partial = _mm_add_epi16(partial, _mm_add_epi16(_mm_unpacklo_epi8(four, zero),
                                                           _mm_unpackhi_epi8(four, zero)));
            if ((added += 2) >= 256) {
                flush();
            }
        }
        for (; left >= 2; left -= 2, pPixel += 8) {
            partial = _mm_add_epi16(
                partial,
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pPixel)), zero));
            if (++added >= 256) {
                flush();
            }
        }
        if (left != 0) {
            std::int32_t last;
            std::memcpy(&last, pPixel, 4);
            total = _mm_add_epi32(
                total, _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(last), zero), zero));
        }
    }
    flush();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), total);
}

} // namespace

BlockMoments MomentsFromSums(DWORD sum, DWORD sumSquares, int nPixels) {
    const double n = static_cast<double>(nPixels);
    BlockMoments moments;
    moments.sum = sum;
    moments.mean = sum / n;
    moments.variance = sumSquares / n - moments.mean * moments.mean;
    if (moments.variance > 0.0) {
        moments.root = std::sqrt(moments.variance);
    }
    return moments;
}

double CorrelationFromMoments(const BlockMoments& image, const BlockMoments& glyph, DWORD sumIG,
                              int nPixels) {
    if (image.sum == 0 || glyph.sum == 0) {
        return 1.0;
    }
    if (!(image.variance > 0.0) || !(glyph.variance > 0.0)) {
        // A flat block or glyph has no correlation; compare the means instead.
        return FlatCorrelation(image.mean, glyph.mean);
    }
    return (sumIG / static_cast<double>(nPixels) - image.mean * glyph.mean) /
           (glyph.root * image.root);
}

float BlockCorrelation(const BYTE* pGrey, int nPitch, int nRows, int nLeft, int nTop,
                       const BYTE* pGlyph, int nWidth, int nHeight) {
    if (pGrey == nullptr || pGlyph == nullptr) {
        return -1.0f;
    }
    if (nLeft < 0 || nLeft > std::abs(nPitch) - nWidth || nTop < 0 || nTop > nRows - nHeight) {
        return -2.0f;
    }
    if (nHeight <= 0) {
        return 1.0f;
    }
    DWORD sumI = 0, sumII = 0, sumG = 0, sumGG = 0, sumIG = 0;
    for (int j = 0; j < nHeight; ++j) {
        const BYTE* pImageRow = pGrey + static_cast<long>(nTop + j) * nPitch + nLeft;
        const BYTE* pGlyphRow = pGlyph + static_cast<long>(j) * nWidth;
        for (int i = 0; i < nWidth; ++i) {
            const DWORD I = pImageRow[i];
            const DWORD G = pGlyphRow[i];
            sumI += I;
            sumII += I * I;
            sumG += G;
            sumGG += G * G;
            sumIG += I * G;
        }
    }
    const int nPixels = nWidth * nHeight;
    return static_cast<float>(CorrelationFromMoments(MomentsFromSums(sumI, sumII, nPixels),
                                                     MomentsFromSums(sumG, sumGG, nPixels), sumIG,
                                                     nPixels));
}

int BlockAverageColor(const BYTE* pColor, int nPitch, int nRows, int nLeft, int nTop, int nRight,
                      int nBottom, COLORREF* pAverage) {
    if (pColor == nullptr || pAverage == nullptr || nPitch == 0 || nRows <= 0) {
        return -1;
    }
    const int nPerRow = std::abs(nPitch) / 4;
    if (nLeft < 0 || nLeft >= nPerRow || nTop < 0 || nTop >= nRows || nLeft > nRight ||
        nTop > nBottom || nRight > nPerRow || nBottom > nRows) {
        return -1;
    }
    DWORD sums[4];
    SumChannels(pColor, nPitch, nLeft, nTop, nRight, nBottom, sums);
    DWORD count = static_cast<DWORD>(nRight - nLeft) * static_cast<DWORD>(nBottom - nTop);
    if (count == 0) {
        count = 1;
    }
    // Each quotient in double is the integer quotient: for 32-bit a and b the rounding
    // error of a / b is below 1 / b, never enough to reach the next whole number.
    const double divisor = count;
    const auto red = static_cast<DWORD>(sums[2] / divisor);
    const auto green = static_cast<DWORD>(sums[1] / divisor);
    const auto blue = static_cast<DWORD>(sums[0] / divisor);
    *pAverage = red | (green << 8) | (blue << 16);
    return 0;
}
