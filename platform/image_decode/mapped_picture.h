// The picture of the helper's answer, shown from the memory file it came in: mapped
// read-only, so that neither the helper nor this program can change it afterwards.
#pragma once

#include <FreeImage.h>

#include <fcntl.h>

#include "platform/fip_win_image.h"
#include "platform/image_decode/image_wire.h"
#include "platform/image_decode/unique_fd.h"

namespace image_decode {

// Seals without which the pixels could still change under the reader, or the file be cut
// short under its mapping (a read past its end is a crash). A seal against future writes
// alone is not enough: writable mappings made before it stay.
inline constexpr int kRequiredSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

// Makes memory, a memory file sealed with kRequiredSeals and exactly header.pixelBytes
// long, image's picture without copying its pixels; header must be valid, and palette
// hold its entries. False, with image left empty, otherwise.
bool AdoptPixelMemory(UniqueFd memory, const WireHeader& header, const RGBQUAD* palette,
                      fipWinImage& image);

} // namespace image_decode
