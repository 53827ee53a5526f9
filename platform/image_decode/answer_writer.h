// The decoding helper's side of the answer (image_wire.h): the header message, then the
// picture message, whose pixels travel in a sealed memory file.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <vector>

#include "platform/image_decode/image_wire.h"
#include "platform/image_decode/unique_fd.h"

namespace image_decode {

// Seals that make a memory file's content final: no write, no change of size, no unsealing.
inline constexpr int kPictureSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// One message of size bytes on socket, carrying fds; false unless all of it went.
bool SendMessage(int socket, const void* bytes, std::size_t size, const std::vector<int>& fds = {});

// The header message: the header alone, sent as soon as the picture's size is known.
bool SendHeader(int socket, const WireHeader& header);

// A new memory file holding size bytes from data, sealed with seals; invalid on failure.
UniqueFd SealedMemoryWith(const void* data, std::uint64_t size, int seals = kPictureSeals);

// The picture message, made while the decoded bitmap is still there: the header and
// palette, and the rows as the image library lays them out in a sealed memory file.
struct PictureMessage {
    std::vector<std::uint8_t> bytes;
    UniqueFd pixels;
};

// False, nothing made, when dib has no pixels or does not match header, the header sent.
bool MakePictureMessage(FIBITMAP* dib, const WireHeader& header, PictureMessage& message);
bool SendPictureMessage(int socket, const PictureMessage& message);

} // namespace image_decode
