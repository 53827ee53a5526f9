#include <cstdint>
#include <vector>

#include "platform/image_decode/format_checks.h"

namespace image_decode {
namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips blanks and comments (from '#' to the end of its line); the next character or EOF.
int SkipToToken(std::FILE* file) {
    int c = std::getc(file);
    for (;;) {
        if (c == '#') {
            while (c != EOF && c != '\n' && c != '\r') {
                c = std::getc(file);
            }
        } else if (!IsBlank(c)) {
            return c;
        }
        c = std::getc(file);
    }
}

// Reads a header number: digits only, at most limit. Leaves the character after it unread.
bool ReadNumber(std::FILE* file, std::uint32_t limit, std::uint32_t& value) {
    int c = SkipToToken(file);
    if (c < '0' || c > '9') {
        return false;
    }
    std::uint64_t number = 0;
    while (c >= '0' && c <= '9') {
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > limit) {
            return false;
        }
        c = std::getc(file);
    }
    value = static_cast<std::uint32_t>(number);
    return c == EOF || std::ungetc(c, file) == c;
}

struct PortableHeader {
    char kind = 0; // '1' to '6'
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t maxValue = 1;
};

bool ReadHeader(std::FILE* file, PortableHeader& header) {
    if (std::getc(file) != 'P') {
        return false;
    }
    const int kind = std::getc(file);
    if (kind < '1' || kind > '6') {
        return false;
    }
    header.kind = static_cast<char>(kind);
    const bool bitmap = kind == '1' || kind == '4';
    return ReadNumber(file, UINT32_MAX, header.width) && header.width > 0 &&
           ReadNumber(file, UINT32_MAX, header.height) && header.height > 0 &&
           (bitmap || (ReadNumber(file, 65535, header.maxValue) && header.maxValue > 0));
}

// Scans a binary raster of rows of rowBytes for a sample above the header's maximum.
bool SamplesWithinMaximum(std::FILE* file, const PortableHeader& header, std::size_t rowBytes) {
    const bool wide = header.maxValue > 255;
    std::vector<unsigned char> row(rowBytes);
    for (std::uint32_t y = 0; y < header.height; ++y) {
        if (std::fread(row.data(), 1, row.size(), file) != row.size()) {
            return false;
        }
        for (std::size_t i = 0; i + (wide ? 1 : 0) < row.size(); i += wide ? 2 : 1) {
            const unsigned sample = wide ? (row[i] << 8u) | row[i + 1] : row[i];
            if (sample > header.maxValue) {
                return false;
            }
        }
    }
    return true;
}

// Whether the rest of the file holds rows of rowBytes, height of them.
bool HoldsRows(std::FILE* file, std::uint64_t rowBytes, std::uint64_t height) {
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long end = std::ftell(file);
    if (end < start || std::fseek(file, start, SEEK_SET) != 0) {
        return false;
    }
    const auto left = static_cast<std::uint64_t>(end - start);
    return rowBytes > 0 && rowBytes <= left && height <= left / rowBytes;
}

} // namespace

bool IsSoundPortablePicture(std::FILE* file) {
    PortableHeader header;
    if (!ReadHeader(file, header)) {
        return false;
    }
    if (header.kind < '4') {
        return true; // text rasters are left to the reader
    }
    // One blank, no comment: readers differ on where the raster starts after a comment.
    if (!IsBlank(std::getc(file))) {
        return false;
    }
    const std::uint64_t channels = header.kind == '6' ? 3 : 1;
    const std::uint64_t sampleBytes = header.maxValue > 255 ? 2 : 1;
    const std::uint64_t rowBytes = header.kind == '4' ? (std::uint64_t{header.width} + 7) / 8
                                                      : header.width * channels * sampleBytes;
    if (!HoldsRows(file, rowBytes, header.height)) {
        return false;
    }
    // Only samples below a full byte or word can exceed the maximum.
    const bool fullRange = header.maxValue == 255 || header.maxValue == 65535;
    return header.kind == '4' || fullRange ||
           SamplesWithinMaximum(file, header, static_cast<std::size_t>(rowBytes));
}

} // namespace image_decode
