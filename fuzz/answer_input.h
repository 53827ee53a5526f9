// How a fuzz input becomes a helper's answer: both messages and the pixels' memory file,
// with its seals and the descriptors sent, all taken from the input's bytes.
//
//   byte 0      shape: bits 0-1 how many descriptors of the memory the picture message
//               carries; bit 2 the header message carries one too; bit 3 the memory file
//               cannot be sealed; bit 4 a copy of the header message follows the picture
//   byte 1      seals added to the memory file (F_SEAL_* bits)
//   2 bytes     length of the header message (little-endian; 0: not sent), its bytes
//   2 bytes     length of the picture message (0: not sent), its bytes (the header, the
//               rows' offset in the memory file, the palette)
//   the rest    the memory file's content
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fip_win_image.h"

// Sends the answer that data describes on a fresh socket pair and reads it into image
// within bound pixels; whether the reader took it.
bool ReadAnswerInput(const std::uint8_t* data, std::size_t size, std::uint64_t bound,
                     fipWinImage& image);
