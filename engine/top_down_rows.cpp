/*
 * Points at the library's stored pixels in place instead of copying them, starting at the last
 * stored row and stepping with a negative pitch. Sizes and pitch are filled before the depth and
 * height checks, so a refused image still reports them.
 */
#include "engine/top_down_rows.h"

#include <FreeImagePlus.h>

TopDownRows ReadTopDown(const fipImage* pImage, unsigned bitsPerPixel) {
    TopDownRows rows;
    if (pImage == nullptr || !pImage->isValid()) {
        return rows;
    }
    rows.nWidth = static_cast<int>(pImage->getWidth());
    rows.nHeight = static_cast<int>(pImage->getHeight());
    const int scanWidth = static_cast<int>(pImage->getScanWidth());
    rows.nPitch = -scanWidth;
    if (pImage->getBitsPerPixel() != bitsPerPixel || rows.nHeight == 0) {
        return rows;
    }
    const BYTE* pStored = const_cast<fipImage*>(pImage)->accessPixels();
    // For a height of 4 and a scan width of 100, the top row starts 300 bytes into the stored
    // pixels.
    rows.pTop = pStored + static_cast<size_t>(rows.nHeight - 1) * scanWidth;
    return rows;
}
