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

// A new memory file holding size bytes from data, not sealed yet; invalid on failure.
UniqueFd MemoryFileWith(const void* data, std::uint64_t size);

// Seals the memory file fd, unless it carries the seals already; fails while anything maps
// it writably.
bool Seal(int fd, int seals = kPictureSeals);

// A picture's rows where they already lie in a memory file, and where in it they start.
struct RowsInMemory {
    UniqueFd file;
    std::uint64_t offset = 0;
};

struct PictureMessage {
    std::vector<std::uint8_t> bytes;
    UniqueFd pixels;
};

// The picture message for dib, made while dib is still there: rows.file when dib's rows
// lie in it, else a copy of the rows. False, nothing made, when dib has no pixels or does
// not match header, the header sent.
bool MakePictureMessage(FIBITMAP* dib, const WireHeader& header, PictureMessage& message,
                        RowsInMemory rows = {});

// Seals the message's memory file, which nothing may map writably by then, and sends it.
bool SendPictureMessage(int socket, const PictureMessage& message);

} // namespace image_decode
