/*
 * Builds and sends the helper's side of the answer over a Unix socket. SendHeader sends the header
 * alone. MakePictureMessage checks the picture against that header, packs the header, the row
 * offset and the palette into bytes, and takes the rows either from a memory file the caller
 * supplies or from a new memory file written with a copy. SendPictureMessage then seals that file
 * and passes its descriptor through SCM_RIGHTS. Sealing fails while a writable mapping of the file
 * exists, so the caller must unmap it before sending.
 */
#include "platform/image_decode/answer_writer.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace image_decode {
namespace {

// Loops because write may take only part of the data; it retries after a signal and fails on any
// error or zero-byte write.
bool WriteAll(int fd, const void* data, std::uint64_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, static_cast<std::size_t>(size));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        bytes += put;
        size -= static_cast<std::uint64_t>(put);
    }
    return true;
}

} // namespace

bool SendMessage(int socket, const void* bytes, std::size_t size, const std::vector<int>& fds) {
    iovec piece{const_cast<void*>(bytes), size};
    msghdr message{};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    // The buffer is sized even for no descriptors, but it is attached only when there are some, so
    // a plain message carries no control data.
    std::vector<char> control(CMSG_SPACE(fds.size() * sizeof(int)));
    if (!fds.empty()) {
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(fds.size() * sizeof(int));
        std::memcpy(CMSG_DATA(rights), fds.data(), fds.size() * sizeof(int));
    }
    for (;;) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent >= 0 || errno != EINTR) {
            // A send shorter than size counts as failure.
            return sent == static_cast<ssize_t>(size);
        }
    }
}

bool SendHeader(int socket, const WireHeader& header) {
    return SendMessage(socket, &header, sizeof header);
}

UniqueFd MemoryFileWith(const void* data, std::uint64_t size) {
    UniqueFd memory(memfd_create("glyphcast-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    // Written, not mapped: a writable mapping would have to go before the seals can come.
    if (!memory.valid() || !WriteAll(memory.get(), data, size)) {
        return {};
    }
    return memory;
}

bool Seal(int fd, int seals) {
    const int present = fcntl(fd, F_GET_SEALS);
    // Adding is skipped when every requested seal is already there, since an existing F_SEAL_SEAL
    // makes F_ADD_SEALS fail even for seals the file already has.
    return present >= 0 && ((present & seals) == seals || fcntl(fd, F_ADD_SEALS, seals) == 0);
}

bool MakePictureMessage(FIBITMAP* dib, const WireHeader& header, PictureMessage& message,
                        RowsInMemory rows) {
    WireHeader found{};
    // The library's own description of dib must equal the header sent earlier byte for byte, so
    // the reader's identical-header check holds.
    if (!FreeImage_HasPixels(dib) || !DescribeImage(dib, found) ||
        std::memcmp(&found, &header, sizeof header) != 0) {
        return false;
    }
    // A copied file starts with the rows, so the offset is 0; a given file keeps the caller's
    // offset.
    const WirePicture picture{header, rows.file.valid() ? rows.offset : 0};
    const std::size_t paletteBytes = header.paletteEntries * sizeof(RGBQUAD);
    message.bytes.resize(sizeof picture + paletteBytes);
    std::memcpy(message.bytes.data(), &picture, sizeof picture);
    if (paletteBytes > 0) {
        std::memcpy(message.bytes.data() + sizeof picture, FreeImage_GetPalette(dib), paletteBytes);
    }
    // The rows lie one after the other at the library's pitch, which the header gives.
    message.pixels = rows.file.valid() ? std::move(rows.file)
                                       : MemoryFileWith(FreeImage_GetBits(dib), header.pixelBytes);
    return message.pixels.valid();
}

bool SendPictureMessage(int socket, const PictureMessage& message) {
    return message.pixels.valid() && Seal(message.pixels.get()) &&
           SendMessage(socket, message.bytes.data(), message.bytes.size(), {message.pixels.get()});
}

} // namespace image_decode
