// A stand-in for glyphcast-decode that answers wrongly on purpose, so the reader's and the
// runner's defences can be tried. Same arguments (MAX-PIXELS PATH); the way to misbehave
// is named by GC_MISBEHAVE. PATH must be a picture this process can decode.
#include <FreeImage.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/image_decode/answer_writer.h"
#include "platform/image_decode/helper_process.h"

namespace {

using namespace image_decode;
constexpr int kOut = kHelperAnswerFd;

[[noreturn]] void SleepForever() {
    for (;;) {
        pause();
    }
}

void Check(bool ok) {
    if (!ok) {
        _exit(9);
    }
}

// The picture message as it should be, with other descriptors in place of its own.
void SendPictureWith(const PictureMessage& picture, const std::vector<int>& fds) {
    Check(SendMessage(kOut, picture.bytes.data(), picture.bytes.size(), fds));
}

// The picture message of header over size bytes of dib's pixels starting offset bytes
// into the memory file, sealed with seals.
void SendPixelsAs(FIBITMAP* dib, const WireHeader& header, std::uint64_t size, int seals,
                  std::uint64_t offset = 0) {
    const std::uint64_t pixelBytes =
        std::uint64_t{FreeImage_GetPitch(dib)} * FreeImage_GetHeight(dib);
    std::vector<BYTE> bytes(offset + size);
    std::memcpy(bytes.data() + offset, FreeImage_GetBits(dib), std::min(size, pixelBytes));
    UniqueFd memory = MemoryFileWith(bytes.data(), bytes.size());
    Check(memory.valid() && Seal(memory.get(), seals));
    const WirePicture picture{header, offset};
    Check(SendMessage(kOut, &picture, sizeof picture, {memory.get()}));
}

UniqueFd PlainFileWith(FIBITMAP* dib, std::uint64_t size) {
    UniqueFd file(open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    Check(file.valid() &&
          write(file.get(), FreeImage_GetBits(dib), size) == static_cast<ssize_t>(size));
    return file;
}

// The ways to get the picture message wrong, after a true header message.
bool MisbehaveInPicture(const std::string& how, FIBITMAP* dib, const WireHeader& header,
                        const PictureMessage& picture) {
    const std::uint64_t size = header.pixelBytes;
    if (how == "short-by-one-row") {
        SendPixelsAs(dib, header, size - header.pitch, kPictureSeals);
    } else if (how == "more-memory-than-rows") {
        SendPixelsAs(dib, header, size + kMaxMemorySlack + 1, kPictureSeals);
    } else if (how == "rows-past-the-end") {
        SendPixelsAs(dib, header, size - kRowAlignment, kPictureSeals, kRowAlignment);
    } else if (how == "rows-misaligned") {
        SendPixelsAs(dib, header, size, kPictureSeals, 4);
    } else if (how == "rows-at-an-offset") {
        SendPixelsAs(dib, header, size, kPictureSeals, 4096); // well-behaved
    } else if (how == "unsealed") {
        SendPixelsAs(dib, header, size, 0);
    } else if (how == "future-write-seal") {
        SendPixelsAs(dib, header, size, (kPictureSeals & ~F_SEAL_WRITE) | F_SEAL_FUTURE_WRITE);
    } else if (how == "no-shrink-seal") {
        SendPixelsAs(dib, header, size, kPictureSeals & ~F_SEAL_SHRINK);
    } else if (how == "no-grow-seal") {
        SendPixelsAs(dib, header, size, kPictureSeals & ~F_SEAL_GROW);
    } else if (how == "no-fd") {
        SendPictureWith(picture, {});
    } else if (how == "two-fds") {
        SendPictureWith(picture, {picture.pixels.get(), picture.pixels.get()});
    } else if (how == "many-fds") {
        SendPictureWith(picture, std::vector<int>(10, picture.pixels.get()));
    } else if (how == "plain-file-fd") {
        SendPictureWith(picture, {PlainFileWith(dib, size).get()});
    } else if (how == "pipe-fd") {
        int ends[2];
        Check(pipe(ends) == 0);
        SendPictureWith(picture, {ends[0]});
    } else if (how == "header-changed") {
        WireHeader changed = header;
        changed.redMask = header.redMask ^ 1;
        SendPixelsAs(dib, changed, size, kPictureSeals);
    } else {
        return false;
    }
    return true;
}

// The ways to get the header message wrong; the picture message then matches it.
WireHeader AnnouncedHeader(const std::string& how, WireHeader header) {
    if (how == "wrong-width") {
        header.width += 4; // wider than its pitch holds
    } else if (how == "wrong-pixel-bytes") {
        header.pixelBytes -= header.pitch;
    } else if (how == "wider-pitch") {
        header.pitch += 4;
        header.pixelBytes = std::uint64_t{header.pitch} * header.height;
    } else if (how == "huge-size") {
        header.width = 1u << 30;
        header.height = 1u << 30;
        header.pitch = header.width * (header.bitsPerPixel / 8);
        header.pixelBytes = std::uint64_t{header.pitch} * header.height;
    } else if (how == "taller-than-pixels") {
        // Sizes that agree with each other, not with the pixels sent.
        header.height += 1;
        header.pixelBytes += header.pitch;
    } else if (how == "wrong-type") {
        header.bitsPerPixel = 32;
        header.pitch = header.width * 4;
        header.pixelBytes = std::uint64_t{header.pitch} * header.height;
    }
    return header;
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = std::getenv("GC_MISBEHAVE");
    FIBITMAP* dib = argc == 3 ? FreeImage_Load(FreeImage_GetFileType(argv[2]), argv[2]) : nullptr;
    WireHeader header{};
    PictureMessage picture;
    if (mode == nullptr || dib == nullptr || !DescribeImage(dib, header) ||
        !MakePictureMessage(dib, header, picture) || !Seal(picture.pixels.get())) {
        return 2;
    }
    const std::string how = mode;
    if (how == "hang-silent") {
        SleepForever();
    }
    const WireHeader announced = AnnouncedHeader(how, header);
    if (how == "fd-with-header") {
        Check(SendMessage(kOut, &announced, sizeof announced, {picture.pixels.get()}));
    } else {
        Check(SendHeader(kOut, announced));
    }
    if (how == "killed-mid-answer") {
        raise(SIGKILL);
    }
    if (how == "stall-mid-answer") {
        SleepForever();
    }
    // The picture is freed wherever the helper exits by itself: under the leak checker a
    // leak would end it with a crash, and its exit status is part of what is tried.
    if (MisbehaveInPicture(how, dib, header, picture)) {
        FreeImage_Unload(dib);
        return 0;
    }
    if (std::memcmp(&announced, &header, sizeof header) != 0) {
        // The memory holds the picture's own rows; a pitch of its own, what the header says.
        const bool asAnnounced = how == "wider-pitch";
        SendPixelsAs(dib, announced, asAnnounced ? announced.pixelBytes : header.pixelBytes,
                     kPictureSeals);
    } else {
        Check(SendPictureMessage(kOut, picture));
    }
    if (how == "trailing-message") {
        Check(SendHeader(kOut, header));
    } else if (how == "crash-after-answer") {
        std::abort();
    } else if (how == "hang-after-answer") {
        close(kOut);
        SleepForever();
    } else if (how == "fail-after-answer") {
        FreeImage_Unload(dib);
        return 1;
    }
    FreeImage_Unload(dib);
    return 0;
}
