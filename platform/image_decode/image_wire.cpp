#include "platform/image_decode/image_wire.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace image_decode {
namespace {

struct DibDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using DibPtr = std::unique_ptr<FIBITMAP, DibDeleter>;

// The pixel widths each image type can have.
bool IsKnownPixelFormat(std::uint32_t type, std::uint32_t bpp) {
    switch (type) {
    case FIT_BITMAP:
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case FIT_UINT16:
    case FIT_INT16:
        return bpp == 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
        return bpp == 32;
    case FIT_DOUBLE:
    case FIT_RGBA16:
        return bpp == 64;
    case FIT_RGB16:
        return bpp == 48;
    case FIT_RGBF:
        return bpp == 96;
    case FIT_COMPLEX:
    case FIT_RGBAF:
        return bpp == 128;
    default:
        return false;
    }
}

std::uint32_t PaletteEntriesFor(std::uint32_t type, std::uint32_t bpp) {
    return type == FIT_BITMAP && bpp <= 8 ? 1u << bpp : 0;
}

bool IsKnownMaskSet(const WireHeader& h) {
    const bool sixteenBit = h.imageType == FIT_BITMAP && h.bitsPerPixel == 16;
    if (!sixteenBit) {
        return h.redMask == 0 && h.greenMask == 0 && h.blueMask == 0;
    }
    const bool is555 = h.redMask == FI16_555_RED_MASK && h.greenMask == FI16_555_GREEN_MASK &&
                       h.blueMask == FI16_555_BLUE_MASK;
    const bool is565 = h.redMask == FI16_565_RED_MASK && h.greenMask == FI16_565_GREEN_MASK &&
                       h.blueMask == FI16_565_BLUE_MASK;
    return is555 || is565;
}

// Writes everything or fails; a pipe may take it in pieces.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Hands the pages to the pipe instead of copying them into it, which halves the cost of
// a large picture; false (nothing sent) where fd is no pipe, so the caller writes instead.
bool SpliceAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bool first = true;
    while (size > 0) {
        iovec piece{const_cast<std::uint8_t*>(bytes), size};
        const ssize_t put = vmsplice(fd, &piece, 1, 0);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return first ? WriteAll(fd, bytes, size) : false;
        }
        first = false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Collects small writes into large ones.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : m_fd(fd) { m_buffer.reserve(1 << 20); }
    bool put(const void* data, std::size_t size) {
        if (m_buffer.size() + size > m_buffer.capacity() && !flush()) {
            return false;
        }
        if (size >= m_buffer.capacity()) {
            return WriteAll(m_fd, data, size);
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        return true;
    }
    bool flush() {
        const bool ok = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

private:
    int m_fd;
    std::vector<std::uint8_t> m_buffer;
};

// Rows without padding are read in one piece, straight into the picture.
bool ReadRows(ByteSource& source, FIBITMAP* dib, const WireHeader& header) {
    if (FreeImage_GetPitch(dib) == header.rowBytes) {
        return source.read(FreeImage_GetBits(dib), header.pixelBytes);
    }
    for (std::uint32_t y = 0; y < header.height; ++y) {
        if (!source.read(FreeImage_GetScanLine(dib, static_cast<int>(y)), header.rowBytes)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsValidHeader(const WireHeader& h, std::uint64_t maxPixels) {
    if (h.magic != kWireMagic || h.version != kWireVersion || h.headerSize != sizeof(WireHeader) ||
        h.reserved != 0) {
        return false;
    }
    if (!IsKnownPixelFormat(h.imageType, h.bitsPerPixel) || !IsKnownMaskSet(h)) {
        return false;
    }
    if (h.width == 0 || h.height == 0 || h.width > INT_MAX || h.height > INT_MAX) {
        return false;
    }
    if (std::uint64_t{h.width} * h.height > maxPixels) {
        return false;
    }
    // The image library works out its padded row length in 32-bit arithmetic.
    const std::uint64_t rowBits = std::uint64_t{h.width} * h.bitsPerPixel;
    if (rowBits + 31 > UINT32_MAX) {
        return false;
    }
    return h.paletteEntries == PaletteEntriesFor(h.imageType, h.bitsPerPixel) &&
           h.rowBytes == (rowBits + 7) / 8 && h.pixelBytes == std::uint64_t{h.rowBytes} * h.height;
}

bool DescribeImage(FIBITMAP* dib, WireHeader& h) {
    if (dib == nullptr) {
        return false;
    }
    h = WireHeader{};
    h.magic = kWireMagic;
    h.version = kWireVersion;
    h.headerSize = sizeof(WireHeader);
    h.imageType = FreeImage_GetImageType(dib);
    h.width = FreeImage_GetWidth(dib);
    h.height = FreeImage_GetHeight(dib);
    h.bitsPerPixel = FreeImage_GetBPP(dib);
    h.paletteEntries = PaletteEntriesFor(h.imageType, h.bitsPerPixel);
    if (h.imageType == FIT_BITMAP && h.bitsPerPixel == 16) {
        h.redMask = FreeImage_GetRedMask(dib);
        h.greenMask = FreeImage_GetGreenMask(dib);
        h.blueMask = FreeImage_GetBlueMask(dib);
    }
    h.rowBytes = FreeImage_GetLine(dib);
    h.pixelBytes = std::uint64_t{h.rowBytes} * h.height;
    const bool paletteComplete =
        h.paletteEntries == 0 ||
        (FreeImage_GetColorsUsed(dib) == h.paletteEntries && FreeImage_GetPalette(dib) != nullptr);
    return paletteComplete && IsValidHeader(h, UINT64_MAX);
}

bool WriteHeader(int fd, const WireHeader& header) {
    return WriteAll(fd, &header, sizeof header);
}

bool WriteBody(int fd, FIBITMAP* dib, const WireHeader& sentHeader) {
    WireHeader header{};
    if (!FreeImage_HasPixels(dib) || !DescribeImage(dib, header) ||
        std::memcmp(&header, &sentHeader, sizeof header) != 0) {
        return false;
    }
    BufferedWriter out(fd);
    bool ok = out.put(FreeImage_GetPalette(dib), header.paletteEntries * sizeof(RGBQUAD));
    if (FreeImage_GetPitch(dib) == header.rowBytes) {
        return ok && out.flush() && SpliceAll(fd, FreeImage_GetBits(dib), header.pixelBytes);
    }
    for (std::uint32_t y = 0; ok && y < header.height; ++y) {
        ok = out.put(FreeImage_GetScanLine(dib, static_cast<int>(y)), header.rowBytes);
    }
    return ok && out.flush();
}

bool WriteImage(int fd, FIBITMAP* dib) {
    WireHeader header{};
    return FreeImage_HasPixels(dib) && DescribeImage(dib, header) && WriteHeader(fd, header) &&
           WriteBody(fd, dib, header);
}

bool ReadImage(ByteSource& source, std::uint64_t maxPixels, fipImage& image,
               const std::function<void(const WireHeader&)>& onHeader) {
    image.clear();
    WireHeader header{};
    if (!source.read(&header, sizeof header) || !IsValidHeader(header, maxPixels)) {
        return false;
    }
    if (onHeader) {
        onHeader(header);
    }
    DibPtr dib(FreeImage_AllocateT(static_cast<FREE_IMAGE_TYPE>(header.imageType),
                                   static_cast<int>(header.width), static_cast<int>(header.height),
                                   static_cast<int>(header.bitsPerPixel), header.redMask,
                                   header.greenMask, header.blueMask));
    if (!dib || FreeImage_GetLine(dib.get()) != header.rowBytes) {
        return false;
    }
    if (header.paletteEntries > 0 &&
        (FreeImage_GetColorsUsed(dib.get()) != header.paletteEntries ||
         !source.read(FreeImage_GetPalette(dib.get()), header.paletteEntries * sizeof(RGBQUAD)))) {
        return false;
    }
    if (!ReadRows(source, dib.get(), header) || !source.atEnd()) {
        return false;
    }
    image = dib.release();
    return image.isValid() != FALSE;
}

} // namespace image_decode
