#include "engine/cell_matcher.h"
#include "engine/glyph_set.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Up to this many pixels a sum of products stays below 2^31 and converts to double through
// a signed lane; beyond it every score goes through the full formula.
constexpr int kSignedSumPixels = 33025;

// Sum and sum of squares of length bytes (a multiple of 16), as unsigned 32-bit sums.
void SumAndSquares(const BYTE* bytes, int length, DWORD& sum, DWORD& sumSquares) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    __m128i squares = zero;
    for (int i = 0; i < length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
        const __m128i low = _mm_unpacklo_epi8(v, zero);
        const __m128i high = _mm_unpackhi_epi8(v, zero);
        squares = _mm_add_epi32(squares, _mm_madd_epi16(low, low));
        squares = _mm_add_epi32(squares, _mm_madd_epi16(high, high));
    }
    sums = _mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums));
    sum = static_cast<DWORD>(_mm_cvtsi128_si32(sums));
    squares = _mm_add_epi32(squares, _mm_shuffle_epi32(squares, 0x4E));
    squares = _mm_add_epi32(squares, _mm_shuffle_epi32(squares, 0xB1));
    sumSquares = static_cast<DWORD>(_mm_cvtsi128_si32(squares));
}

} // namespace

CCellMatcher::CCellMatcher(const BYTE* pSelection, const CGlyphSet& glyphSet,
                           match_kernels::Kernels kernels)
    : m_kernels(kernels) {
    for (int code = kFirstCandidateCode; code <= kLastCandidateCode; ++code) {
        if (pSelection[code] != 0 && glyphSet.m_nGlyphWidth[code] > 0 &&
            glyphSet.m_nGlyphHeight[code] > 0) {
            AddCandidate(code, glyphSet);
        }
    }
    for (SizeClass& sizeClass : m_classes) {
        sizeClass.bank.Finish();
        const size_t padded = static_cast<size_t>(sizeClass.bank.groups) * match_kernels::kLanes;
        sizeClass.scores.assign(padded, -std::numeric_limits<float>::infinity());
        // The kernels read whole groups; glyphs beyond the last one score NaN.
        sizeClass.means.resize(padded, 0.0);
        sizeClass.roots.resize(padded, std::numeric_limits<double>::quiet_NaN());
        sizeClass.block.assign(sizeClass.bank.rowStride, 0);
        m_products.resize(std::max(m_products.size(), padded));
    }
}

void CCellMatcher::AddCandidate(int code, const CGlyphSet& glyphSet) {
    const int width = glyphSet.m_nGlyphWidth[code];
    const int height = glyphSet.m_nGlyphHeight[code];
    auto found = std::find_if(m_classes.begin(), m_classes.end(), [&](const SizeClass& c) {
        return c.width == width && c.height == height;
    });
    if (found == m_classes.end()) {
        found = m_classes.insert(m_classes.end(), SizeClass(width, height));
    }
    SizeClass& sizeClass = *found;
    const int pixels = width * height;
    const BYTE* pBits = glyphSet.m_pGlyphBits[code];
    DWORD sum = 0, sumSquares = 0;
    for (int i = 0; pBits != nullptr && i < pixels; ++i) {
        sum += pBits[i];
        sumSquares += static_cast<DWORD>(pBits[i]) * pBits[i];
    }
    const BlockMoments moments = MomentsFromSums(sum, sumSquares, pixels);
    const int index = static_cast<int>(sizeClass.codes.size());
    sizeClass.bank.Add(pBits);
    sizeClass.codes.push_back(code);
    sizeClass.moments.push_back(moments);
    sizeClass.means.push_back(moments.mean);
    const bool regular = pBits != nullptr && moments.sum != 0 && moments.variance > 0.0;
    // Glyphs the formula does not apply to score NaN in the kernels, then their own score.
    sizeClass.roots.push_back(regular ? moments.root : std::numeric_limits<double>::quiet_NaN());
    if (pBits == nullptr) {
        sizeClass.missing.push_back(index);
    } else if (moments.sum == 0 || !(moments.variance > 0.0)) {
        sizeClass.irregular.push_back(index);
    }
}

CCellMatcher::Choice CCellMatcher::BestOfClass(SizeClass& sizeClass, const BYTE* pGrey, int nPitch,
                                               int x, int y) {
    const int width = sizeClass.width;
    const int height = sizeClass.height;
    const int pixels = width * height;
    const int count = static_cast<int>(sizeClass.codes.size());

    // The block, gathered row after row like a glyph copy; its zero padding stays.
    BYTE* block = sizeClass.block.data();
    const BYTE* pRow = pGrey + static_cast<long>(y) * nPitch + x;
    if (width == 4) {
        // The common narrow cell: one word per row.
        for (int j = 0; j < height; ++j, pRow += nPitch) {
            std::memcpy(block + 4 * j, pRow, 4);
        }
    } else {
        for (int j = 0; j < height; ++j, pRow += nPitch) {
            std::memcpy(block + j * width, pRow, width);
        }
    }
    DWORD sum, sumSquares;
    SumAndSquares(block, sizeClass.bank.rowStride, sum, sumSquares);
    const BlockMoments image = MomentsFromSums(sum, sumSquares, pixels);
    std::uint32_t* products = m_products.data();
    m_kernels.dot(block, sizeClass.bank, products);

    float* scores = sizeClass.scores.data();
    if (image.sum != 0 && image.variance > 0.0 && pixels <= kSignedSumPixels) {
        const match_kernels::BlockSide side{static_cast<double>(pixels), image.mean, image.root};
        float top = m_kernels.scoreWithTop(products, count, side, sizeClass.means.data(),
                                           sizeClass.roots.data(), scores);
        for (int g : sizeClass.irregular) {
            scores[g] = static_cast<float>(
                CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels));
            top = std::max(top, scores[g]);
        }
        for (int g : sizeClass.missing) {
            scores[g] = -1.0f;
            top = std::max(top, scores[g]);
        }
        const int best = m_kernels.firstOf(scores, count, top);
        return {sizeClass.codes[best], scores[best]};
    } else {
        for (int g = 0; g < count; ++g) {
            scores[g] = static_cast<float>(
                CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels));
        }
    }
    for (int g : sizeClass.missing) {
        scores[g] = -1.0f;
    }
    const int best = m_kernels.firstMax(scores, count);
    return {sizeClass.codes[best], scores[best]};
}

int CCellMatcher::Match(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
                        double threshold) {
    Choice best = {-1, 0.0f};
    for (SizeClass& sizeClass : m_classes) {
        if (x + sizeClass.width > nWidth || y + sizeClass.height > nHeight) {
            continue;
        }
        const Choice choice = BestOfClass(sizeClass, pGrey, nPitch, x, y);
        // Equal scores go to the lower code.
        if (best.code < 0 || choice.score > best.score ||
            (choice.score == best.score && choice.code < best.code)) {
            best = choice;
        }
    }
    return best.code >= 0 && static_cast<double>(best.score) > threshold ? best.code : -1;
}
