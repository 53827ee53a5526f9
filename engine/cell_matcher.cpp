#include "engine/cell_matcher.h"
#include "engine/glyph_set.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kVectorBytes = 32;
// Up to this many pixels a sum of products stays below 2^31, so it converts to double
// through a signed lane; beyond it every score goes through the scalar formula.
constexpr int kSignedSumPixels = 33025;

int PaddedLength(int pixels) {
    return (pixels + kVectorBytes - 1) / kVectorBytes * kVectorBytes;
}

} // namespace

CCellMatcher::CCellMatcher(const BYTE* pSelection, const CGlyphSet& glyphSet)
    : m_dot(dot_kernels::BestDot()) {
    for (int code = kFirstCandidateCode; code <= kLastCandidateCode; ++code) {
        if (pSelection[code] != 0 && glyphSet.m_nGlyphWidth[code] > 0 &&
            glyphSet.m_nGlyphHeight[code] > 0) {
            AddCandidate(code, glyphSet);
        }
    }
    for (const SizeClass& sizeClass : m_classes) {
        m_block.resize(std::max<size_t>(m_block.size(), sizeClass.paddedLength));
        m_products.resize(std::max(m_products.size(), sizeClass.codes.size()));
        m_scores.resize(std::max(m_scores.size(), sizeClass.codes.size()));
    }
}

void CCellMatcher::AddCandidate(int code, const CGlyphSet& glyphSet) {
    const int width = glyphSet.m_nGlyphWidth[code];
    const int height = glyphSet.m_nGlyphHeight[code];
    auto found = std::find_if(m_classes.begin(), m_classes.end(), [&](const SizeClass& c) {
        return c.width == width && c.height == height;
    });
    if (found == m_classes.end()) {
        SizeClass sizeClass;
        sizeClass.width = width;
        sizeClass.height = height;
        sizeClass.paddedLength = PaddedLength(width * height);
        found = m_classes.insert(m_classes.end(), std::move(sizeClass));
    }
    SizeClass& sizeClass = *found;
    const int pixels = width * height;
    const BYTE* pBits = glyphSet.m_pGlyphBits[code];
    const size_t offset = sizeClass.packedGlyphs.size();
    sizeClass.packedGlyphs.resize(offset + sizeClass.paddedLength, 0);
    DWORD sum = 0, sumSquares = 0;
    if (pBits != nullptr) {
        std::memcpy(sizeClass.packedGlyphs.data() + offset, pBits, pixels);
        for (int i = 0; i < pixels; ++i) {
            sum += pBits[i];
            sumSquares += static_cast<DWORD>(pBits[i]) * pBits[i];
        }
    }
    const BlockMoments moments = MomentsFromSums(sum, sumSquares, pixels);
    const int index = static_cast<int>(sizeClass.codes.size());
    sizeClass.codes.push_back(code);
    sizeClass.moments.push_back(moments);
    sizeClass.means.push_back(moments.mean);
    sizeClass.roots.push_back(moments.root);
    sizeClass.missing.push_back(pBits == nullptr);
    if (pBits == nullptr || moments.sum == 0 || !(moments.variance > 0.0)) {
        sizeClass.irregular.push_back(index);
    }
}

void CCellMatcher::ScoreClass(const SizeClass& sizeClass, const BYTE* pGrey, int nPitch, int x,
                              int y, float* pScores) {
    const int width = sizeClass.width;
    const int height = sizeClass.height;
    const int pixels = width * height;
    const int count = static_cast<int>(sizeClass.codes.size());

    // The block, gathered row after row like a glyph copy and padded like one.
    BYTE* block = m_block.data();
    std::memset(block, 0, sizeClass.paddedLength);
    DWORD sum = 0, sumSquares = 0;
    for (int j = 0; j < height; ++j) {
        const BYTE* pRow = pGrey + static_cast<long>(y + j) * nPitch + x;
        std::memcpy(block + j * width, pRow, width);
        for (int i = 0; i < width; ++i) {
            sum += pRow[i];
            sumSquares += static_cast<DWORD>(pRow[i]) * pRow[i];
        }
    }
    const BlockMoments image = MomentsFromSums(sum, sumSquares, pixels);

    std::uint32_t* products = m_products.data();
    m_dot(block, sizeClass.packedGlyphs.data(), sizeClass.paddedLength, count, products);

    double* scores = m_scores.data();
    const bool regularImage = image.sum != 0 && image.variance > 0.0 && pixels <= kSignedSumPixels;
    if (regularImage) {
        // The shared formula's last step, laid out so that the compiler vectorises it.
        const double n = static_cast<double>(pixels);
        const double meanI = image.mean;
        const double rootI = image.root;
        const double* means = sizeClass.means.data();
        const double* roots = sizeClass.roots.data();
        for (int g = 0; g < count; ++g) {
            const double product = static_cast<std::int32_t>(products[g]);
            scores[g] = (product / n - meanI * means[g]) / (roots[g] * rootI);
        }
        for (int g : sizeClass.irregular) {
            scores[g] = CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels);
        }
    } else {
        for (int g = 0; g < count; ++g) {
            scores[g] = CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels);
        }
    }
    for (int g = 0; g < count; ++g) {
        pScores[sizeClass.codes[g]] = sizeClass.missing[g] ? -1.0f : static_cast<float>(scores[g]);
    }
}

int CCellMatcher::Match(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
                        double threshold) {
    float scores[256];
    bool scored[256] = {};
    for (const SizeClass& sizeClass : m_classes) {
        if (x + sizeClass.width > nWidth || y + sizeClass.height > nHeight) {
            continue;
        }
        ScoreClass(sizeClass, pGrey, nPitch, x, y, scores);
        for (int code : sizeClass.codes) {
            scored[code] = true;
        }
    }
    // Ascending codes, replaced only by a strictly higher score: among equal best scores
    // the lowest code wins. A score that is not a number never wins.
    int best = -1;
    for (int code = kFirstCandidateCode; code <= kLastCandidateCode; ++code) {
        if (scored[code] && scores[code] == scores[code] &&
            (best < 0 || scores[code] > scores[best])) {
            best = code;
        }
    }
    return best >= 0 && static_cast<double>(scores[best]) > threshold ? best : -1;
}
