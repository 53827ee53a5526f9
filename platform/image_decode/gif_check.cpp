#include "platform/image_decode/format_checks.h"
#include "platform/image_decode/little_endian.h"

namespace image_decode {
namespace {

// Skips a chain of data sub-blocks up to its empty terminator.
bool SkipSubBlocks(std::FILE* file) {
    for (int size = std::getc(file); size != 0; size = std::getc(file)) {
        if (size == EOF || std::fseek(file, size, SEEK_CUR) != 0) {
            return false;
        }
    }
    return true;
}

bool SkipColourTable(std::FILE* file, unsigned packed) {
    return (packed & 0x80u) == 0 || std::fseek(file, 3L << ((packed & 7u) + 1), SEEK_CUR) == 0;
}

} // namespace

bool IsSoundGif(std::FILE* file) {
    unsigned char screen[13];
    if (!ReadBytes(file, screen) || !SkipColourTable(file, screen[10])) {
        return true; // nothing to check; the reader fails on it
    }
    for (;;) {
        const int introducer = std::getc(file);
        if (introducer == 0x21) {
            if (std::getc(file) == EOF || !SkipSubBlocks(file)) {
                return true;
            }
        } else if (introducer == 0x2C) {
            unsigned char image[9];
            if (!ReadBytes(file, image) || !SkipColourTable(file, image[8])) {
                return true;
            }
            // The first code's width; a pixel index has 1 to 8 bits, and more than 8
            // leaves no room in the 12-bit code table.
            const int codeSize = std::getc(file);
            return codeSize == EOF || (codeSize >= 1 && codeSize <= 8);
        } else {
            return true; // the trailer, or something the reader will refuse
        }
    }
}

} // namespace image_decode
