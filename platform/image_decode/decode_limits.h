// How much a picture may ask of the machine, and how long decoding it may take.
#pragma once

#include <chrono>
#include <cstdint>

namespace image_decode {

// A conversion holds the picture several times over (greyscale and colour copies, their
// top-down buffers, the art and what the panes paint): about this many bytes per pixel.
inline constexpr std::uint64_t kConversionBytesPerPixel = 25;

// No format we read packs its pixels tighter than about 1:1000 (deflate's best); a file
// this many times smaller than the pixels it claims has lost them.
inline constexpr std::uint64_t kMaxPixelBytesPerFileByte = 16384;

// The largest picture (in pixels) that a conversion can hold in the memory that this
// process can still get: what the system has available and what its address-space limit
// leaves, over the conversion's bytes per pixel. Capped so that a 32-bit colour copy's
// byte count fits a 32-bit int, which the conversion's buffer sizes are.
std::uint64_t MaxConvertiblePixels();

// The pixel bound for a given amount of usable memory (bytes).
std::uint64_t PixelBoundForMemory(std::uint64_t usableBytes);

enum class SizeVerdict {
    kFits,
    kTooLarge,    // beyond maxPixels, or a side beyond 32 bits
    kImplausible, // an empty side, or more pixel data than the file could store
};

// Whether a picture of width x height at bitsPerPixel can be converted under maxPixels and
// could really be stored in a file of fileBytes (bitsPerPixel 0: only its pixels count).
SizeVerdict JudgeSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                      std::uint64_t fileBytes, std::uint64_t maxPixels);

// Wall-clock time allowed to decode a file of fileBytes into a picture of pixels (0 while
// the size is not known yet): a few seconds, more for large files and large pictures.
std::chrono::milliseconds DecodeTimeLimit(std::uint64_t fileBytes, std::uint64_t pixels);

// Address space the decoding process may use for a picture of pixels: room for the
// libraries plus a generous amount per pixel for the decoders' own buffers.
std::uint64_t DecoderAddressSpace(std::uint64_t pixels);

} // namespace image_decode
