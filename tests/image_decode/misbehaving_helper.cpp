// A stand-in for glyphcast-decode that answers wrongly on purpose, so the reader's and the
// runner's defences can be tried. Same arguments (MAX-PIXELS PATH); the way to misbehave
// is named by GC_MISBEHAVE. PATH must be a picture this process can decode.
#include <FreeImage.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/image_wire.h"

namespace {

using image_decode::WireHeader;
constexpr int kOut = image_decode::kHelperAnswerFd;

void Put(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(kOut, bytes, size);
        if (put <= 0) {
            _exit(9);
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
}

void PutRows(FIBITMAP* dib, const WireHeader& header, std::uint32_t rows) {
    for (std::uint32_t y = 0; y < rows; ++y) {
        Put(FreeImage_GetScanLine(dib, static_cast<int>(y)), header.rowBytes);
    }
}

[[noreturn]] void SleepForever() {
    for (;;) {
        pause();
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = std::getenv("GC_MISBEHAVE");
    FIBITMAP* dib = argc == 3 ? FreeImage_Load(FreeImage_GetFileType(argv[2]), argv[2]) : nullptr;
    WireHeader header{};
    if (mode == nullptr || dib == nullptr || !image_decode::DescribeImage(dib, header)) {
        return 2;
    }
    const std::string how = mode;
    if (how == "hang-silent") {
        SleepForever();
    }
    if (how == "wrong-width") {
        header.width += 1; // rowBytes and pixelBytes no longer agree with it
    } else if (how == "wrong-pixel-bytes") {
        header.pixelBytes -= header.rowBytes;
    } else if (how == "huge-size") {
        header.width = 1u << 30;
        header.height = 1u << 30;
        header.rowBytes = header.width * (header.bitsPerPixel / 8);
        header.pixelBytes = std::uint64_t{header.rowBytes} * header.height;
    }
    Put(&header, sizeof header);
    if (how == "killed-mid-transfer") {
        PutRows(dib, header, header.height / 2);
        raise(SIGKILL);
    }
    if (how == "stall-mid-transfer") {
        PutRows(dib, header, header.height / 2);
        SleepForever();
    }
    // The picture is freed wherever the helper exits by itself: under the leak checker a
    // leak would end it with a crash, and its exit status is part of what is tried.
    if (how == "short-by-one-row") {
        PutRows(dib, header, header.height - 1);
        FreeImage_Unload(dib);
        return 0;
    }
    PutRows(dib, header, header.height);
    if (how == "trailing-byte") {
        Put("x", 1);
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
