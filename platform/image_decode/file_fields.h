// Reading fixed-size fields of a picture file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace image_decode {

// A short read, at the end of the file or on an error, gives false with the array partly filled.
template <std::size_t N> bool ReadBytes(std::FILE* file, unsigned char (&bytes)[N]) {
    return std::fread(bytes, 1, N, file) == N;
}

// Byte 0 is the lowest: bytes 01 02 00 00 give 513.
inline std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

inline std::uint16_t LittleEndian16(const unsigned char* bytes) {
    // The bytes are promoted to int before the shift, so the high byte is not lost.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

inline std::uint16_t BigEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

} // namespace image_decode
