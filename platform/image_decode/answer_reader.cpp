/*
 * Reads one decoding-helper answer as three receives in a fixed order: a header-only message, a
 * picture message that repeats the header and carries the palette and one descriptor, then the end
 * of the stream. ReadHeader and ReadPicture share one AnswerMessage, and each receive clears what
 * the previous one left in it. ReadImage empties image first and again on any failure after the
 * header, so the caller holds a picture only when all three steps succeed.
 */
#include "platform/image_decode/answer_reader.h"

#include <cstring>

#include "platform/image_decode/mapped_picture.h"

namespace image_decode {
namespace {

// The header message: the header alone, valid, and nothing with it.
bool ReadHeader(AnswerSocket& answer, std::uint64_t maxPixels, AnswerMessage& message,
                WireHeader& header) {
    // The message must be exactly one WireHeader with no descriptor; any descriptor sent with it
    // closes when the message is reused.
    if (answer.receive(message) != Received::kMessage || !message.intact || !message.fds.empty() ||
        message.size != sizeof header) {
        return false;
    }
    std::memcpy(&header, message.bytes.data(), sizeof header);
    return IsValidHeader(header, maxPixels);
}

// The picture message: the header again, where the rows start, the palette, and one
// descriptor.
bool ReadPicture(AnswerSocket& answer, const WireHeader& header, AnswerMessage& message,
                 fipWinImage& image) {
    // For example, 256 entries of 4-byte RGBQUAD give 1024 bytes, so the message must be exactly
    // sizeof(WirePicture) + 1024.
    const std::size_t paletteBytes = header.paletteEntries * sizeof(RGBQUAD);
    WirePicture picture{};
    if (answer.receive(message) != Received::kMessage || !message.intact ||
        message.fds.size() != 1 || message.size != sizeof picture + paletteBytes) {
        return false;
    }
    std::memcpy(&picture, message.bytes.data(), sizeof picture);
    // A picture whose header differs by any byte from the one already validated and shown to
    // onHeader is refused.
    if (std::memcmp(&picture.header, &header, sizeof header) != 0) {
        return false;
    }
    RGBQUAD palette[kMaxPaletteEntries];
    std::memcpy(palette, message.bytes.data() + sizeof picture, paletteBytes);
    return AdoptPixelMemory(std::move(message.fds.front()), header, picture.pixelOffset, palette,
                            image);
}

} // namespace

bool ReadImage(AnswerSocket& answer, std::uint64_t maxPixels, fipWinImage& image,
               const std::function<void(const WireHeader&)>& onHeader) {
    image.clear();
    AnswerMessage message;
    WireHeader header{};
    if (!ReadHeader(answer, maxPixels, message, header)) {
        return false;
    }
    if (onHeader) {
        onHeader(header);
    }
    // The answer is accepted only if the helper closes its end right after the picture; any
    // further message fails the read.
    if (!ReadPicture(answer, header, message, image) || answer.receive(message) != Received::kEnd) {
        image.clear();
        return false;
    }
    return true;
}

} // namespace image_decode
