#include "platform/image_decode/mapped_picture.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>

namespace image_decode {
namespace {

// The memory file's size, when it is sealed and holds the rows where image_wire.h says;
// else 0. Only memory files carry seals, so anything else (a plain file, a pipe) fails
// here. Seals first: once the size can no longer change, it is worth checking.
std::uint64_t SizeHoldingRows(int fd, std::uint64_t pixelOffset, std::uint64_t pixelBytes) {
    const int seals = fcntl(fd, F_GET_SEALS);
    if (seals < 0 || (seals & kRequiredSeals) != kRequiredSeals) {
        return 0;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const bool holds = pixelOffset % kRowAlignment == 0 && pixelOffset <= size &&
                       pixelBytes <= size - pixelOffset && size - pixelBytes <= kMaxMemorySlack;
    return holds ? size : 0;
}

// The mapping lives as long as a picture shows it.
std::shared_ptr<const void> MapReadOnly(int fd, std::size_t size) {
    // Populated at once: one call instead of a fault for every few pages on first paint.
    void* pixels = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (pixels == MAP_FAILED) {
        return nullptr;
    }
    return {pixels, [size](const void* mapped) { munmap(const_cast<void*>(mapped), size); }};
}

} // namespace

bool AdoptPixelMemory(UniqueFd memory, const WireHeader& header, std::uint64_t pixelOffset,
                      const RGBQUAD* palette, fipWinImage& image) {
    image.clear();
    const std::uint64_t size = SizeHoldingRows(memory.get(), pixelOffset, header.pixelBytes);
    std::shared_ptr<const void> mapping =
        size > 0 ? MapReadOnly(memory.get(), static_cast<std::size_t>(size)) : nullptr;
    if (!mapping) {
        return false;
    }
    // A header over the mapped rows; nothing in this program writes an input picture's
    // pixels, and a write there would fault.
    auto* rows = static_cast<BYTE*>(const_cast<void*>(mapping.get())) + pixelOffset;
    FIBITMAP* dib = FreeImage_ConvertFromRawBitsEx(
        FALSE, rows, static_cast<FREE_IMAGE_TYPE>(header.imageType), static_cast<int>(header.width),
        static_cast<int>(header.height), static_cast<int>(header.pitch), header.bitsPerPixel,
        header.redMask, header.greenMask, header.blueMask, FALSE);
    if (dib == nullptr || FreeImage_GetPitch(dib) != header.pitch ||
        FreeImage_GetColorsUsed(dib) != header.paletteEntries) {
        FreeImage_Unload(dib);
        return false;
    }
    if (header.paletteEntries > 0) {
        std::memcpy(FreeImage_GetPalette(dib), palette, header.paletteEntries * sizeof(RGBQUAD));
    }
    if (!image.adopt(dib, std::move(mapping))) {
        FreeImage_Unload(dib);
        return false;
    }
    return true;
}

} // namespace image_decode
