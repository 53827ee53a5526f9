/*
 * Derives the limits a decode runs under: a pixel bound from the memory the process can still get,
 * a verdict on a claimed picture size, a wall-clock allowance and an address-space size for the
 * decoding process. MaxConvertiblePixels takes the smaller of the kernel's available-memory figure
 * and the address-space headroom; either reads kUnknown when it cannot be had, so any known figure
 * wins.
 */
#include "platform/image_decode/decode_limits.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace image_decode {
namespace {

// 536870911 pixels, so four bytes each stays within INT_MAX.
constexpr std::uint64_t kMaxPixels = INT_MAX / 4;
// The largest value, so std::min over two figures returns a known one whenever there is one.
constexpr std::uint64_t kUnknown = UINT64_MAX;

// The kernel's estimate of memory that can be had without swapping.
std::uint64_t AvailableSystemMemory() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) {
        return kUnknown;
    }
    unsigned long long kib = 0;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
        found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
    }
    std::fclose(file);
    return found ? kib * 1024 : kUnknown;
}

// What the address-space limit still leaves to this process.
std::uint64_t AddressSpaceHeadroom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnknown;
    }
    unsigned long long pages = 0;
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    const bool read = file != nullptr && std::fscanf(file, "%llu", &pages) == 1;
    if (file != nullptr) {
        std::fclose(file);
    }
    // The first field of statm is the total program size in pages; unread, nothing counts as used
    // and the whole limit is headroom.
    const std::uint64_t used = read ? pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
    // At or beyond the limit the headroom is 0, and so is the pixel bound.
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::uint64_t PixelBoundForMemory(std::uint64_t usableBytes) {
    // Example: 2,500,000,000 usable bytes / 25 gives 100,000,000 pixels, under the cap.
    return std::min(usableBytes / kConversionBytesPerPixel, kMaxPixels);
}

std::uint64_t MaxConvertiblePixels() {
    const std::uint64_t usable = std::min(AvailableSystemMemory(), AddressSpaceHeadroom());
    if (usable == kUnknown) {
        // Neither figure can be read: fall back to the physical memory.
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return PixelBoundForMemory(
            pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : 0);
    }
    return PixelBoundForMemory(usable);
}

SizeVerdict JudgeSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                      std::uint64_t fileBytes, std::uint64_t maxPixels) {
    if (width == 0 || height == 0) {
        return SizeVerdict::kImplausible;
    }
    if (width > UINT32_MAX || height > UINT32_MAX) {
        return SizeVerdict::kTooLarge;
    }
    const std::uint64_t pixels = width * height;
    // Two sides of at most 32 bits cannot overflow the product; the second test keeps pixels times
    // 128 bits in range below.
    if (pixels > maxPixels || pixels > UINT64_MAX / 128) {
        return SizeVerdict::kTooLarge;
    }
    // Example: 1000 x 1000 at 24 bits is 3,000,000 bytes, which fits only a file of at least 183
    // bytes; 0 bits per pixel always fits.
    const std::uint64_t pixelBytes = (pixels * std::min<std::uint64_t>(bitsPerPixel, 128) + 7) / 8;
    return pixelBytes / kMaxPixelBytesPerFileByte <= fileBytes ? SizeVerdict::kFits
                                                               : SizeVerdict::kImplausible;
}

std::chrono::milliseconds DecodeTimeLimit(std::uint64_t fileBytes, std::uint64_t pixels) {
    using std::chrono::milliseconds;
    constexpr std::uint64_t kBytesPerMillisecond = 4 * 1024 * 1024 / 1000;
    constexpr std::uint64_t kPixelsPerMillisecond = 16 * 1000 * 1000 / 1000;
    // Example: a 10,000,000-byte file decoding to 20,000,000 pixels gets 3000 + 2384 + 1250 = 6634
    // ms; at most one hour.
    const std::uint64_t ms =
        3000 + fileBytes / kBytesPerMillisecond + pixels / kPixelsPerMillisecond;
    return milliseconds(static_cast<milliseconds::rep>(std::min<std::uint64_t>(ms, 3600 * 1000)));
}

std::uint64_t DecoderAddressSpace(std::uint64_t pixels) {
    constexpr std::uint64_t kLibraries = 512ull * 1024 * 1024;
    // The widest pixel is 16 bytes; a decoder may hold a second copy while it converts.
    constexpr std::uint64_t kBytesPerPixel = 32;
    // The cap on pixels keeps the product from overflowing.
    return kLibraries + std::min(pixels, kMaxPixels) * kBytesPerPixel;
}

} // namespace image_decode
