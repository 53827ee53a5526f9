/*
 * Copies an image's pixels into a fresh buffer with the rows flipped from bottom-up to top-down,
 * reusing the stored scan width as the pitch so each row's alignment bytes come along. Width,
 * height and pitch are set before the depth check, so an image of another depth still reports its
 * sizes but gets null bits.
 */
#include "engine/top_down_copy.h"

#include <FreeImagePlus.h>

#include <cstring>

TopDownCopy CopyTopDown(const fipImage* pImage, unsigned bitsPerPixel) {
    TopDownCopy copy;
    if (pImage == nullptr || !pImage->isValid()) {
        return copy;
    }
    copy.nWidth = static_cast<int>(pImage->getWidth());
    copy.nHeight = static_cast<int>(pImage->getHeight());
    copy.nPitch = static_cast<int>(pImage->getScanWidth());
    if (pImage->getBitsPerPixel() != bitsPerPixel) {
        return copy;
    }
    const size_t nPitch = copy.nPitch;
    copy.pBits = pixel_memory::MakeBuffer(nPitch * copy.nHeight);
    if (!copy.pBits) {
        return copy;
    }
    const BYTE* pStored = const_cast<fipImage*>(pImage)->accessPixels();
    for (int i = 0; i < copy.nHeight; ++i) {
        // Destination row i takes stored row nHeight-1-i: for a height of 3, rows 0, 1, 2 take
        // stored rows 2, 1, 0.
        std::memcpy(copy.pBits.get() + i * nPitch, pStored + (copy.nHeight - 1 - i) * nPitch,
                    nPitch);
    }
    return copy;
}
