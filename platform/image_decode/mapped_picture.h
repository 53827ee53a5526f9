// The picture of the helper's answer, shown from the memory file it came in: mapped
// read-only, so that neither the helper nor this program can change it afterwards.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <fcntl.h>

#include "platform/fip_win_image.h"
#include "platform/image_decode/image_wire.h"
#include "platform/image_decode/unique_fd.h"

namespace image_decode {

// Seals without which the pixels could still change under the reader, or the file be cut
// short under its mapping (a read past its end is a crash). A seal against future writes
// alone is not enough: writable mappings made before it stay.
inline constexpr int kRequiredSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

// Makes the rows in memory, a memory file sealed with kRequiredSeals that holds them at
// pixelOffset as image_wire.h says, image's picture without copying them; header must be
// valid, and palette hold its entries. False, with image left empty, otherwise.
bool AdoptPixelMemory(UniqueFd memory, const WireHeader& header, std::uint64_t pixelOffset,
                      const RGBQUAD* palette, fipWinImage& image);

} // namespace image_decode
