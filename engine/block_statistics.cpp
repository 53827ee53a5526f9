#include "engine/block_statistics.h"

#include <cmath>

namespace {
constexpr double kOneOver255 = 0.00392156862745098;
}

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
        return 1.0 - (image.mean - glyph.mean) * kOneOver255;
    }
    return (sumIG / static_cast<double>(nPixels) - image.mean * glyph.mean) /
           (glyph.root * image.root);
}

float BlockCorrelation(const BYTE* pGrey, int nPitch, int nRows, int nLeft, int nTop,
                       const BYTE* pGlyph, int nWidth, int nHeight) {
    if (pGrey == nullptr || pGlyph == nullptr) {
        return -1.0f;
    }
    if (nLeft < 0 || nLeft > nPitch - nWidth || nTop < 0 || nTop > nRows - nHeight) {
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
    if (pColor == nullptr || pAverage == nullptr || nPitch <= 0 || nRows <= 0) {
        return -1;
    }
    const int nPerRow = nPitch / 4;
    if (nLeft < 0 || nLeft >= nPerRow || nTop < 0 || nTop >= nRows || nLeft > nRight ||
        nTop > nBottom || nRight > nPerRow || nBottom > nRows) {
        return -1;
    }
    DWORD sumRed = 0, sumGreen = 0, sumBlue = 0, count = 0;
    for (int y = nTop; y < nBottom; ++y) {
        const BYTE* pPixel = pColor + static_cast<long>(y) * nPitch + 4 * nLeft;
        for (int x = nLeft; x < nRight; ++x, pPixel += 4) {
            sumBlue += pPixel[0];
            sumGreen += pPixel[1];
            sumRed += pPixel[2];
            ++count;
        }
    }
    if (count == 0) {
        count = 1;
    }
    *pAverage = (sumRed / count) | ((sumGreen / count) << 8) | ((sumBlue / count) << 16);
    return 0;
}
