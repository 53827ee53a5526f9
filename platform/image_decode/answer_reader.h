// Reading the decoding helper's answer (image_wire.h) into a picture.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/fip_win_image.h"
#include "platform/image_decode/answer_socket.h"
#include "platform/image_decode/image_wire.h"

namespace image_decode {

// Reads one answer from answer into image: the header message, valid and within
// maxPixels; the picture message, with the same header, and exactly one descriptor, the
// pixels' memory file (mapped_picture.h); then the end. onHeader, when
// given, learns the picture's size once the header is found valid. False, with image
// left empty and every descriptor received closed, on anything else.
bool ReadImage(AnswerSocket& answer, std::uint64_t maxPixels, fipWinImage& image,
               const std::function<void(const WireHeader&)>& onHeader = {});

} // namespace image_decode
