#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/file_fields.h"
#include "platform/image_decode/format_checks.h"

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

struct GifImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    int codeSize = EOF; // the width of its first codes, EOF where the file ends before it
};

// A GIF's blocks in file order: the logical screen, then the images, extensions skipped.
class GifBlocks {
public:
    explicit GifBlocks(std::FILE* file) : m_file(file) {}

    // The header and the screen; false when the file is too short for them.
    bool readScreen(std::uint16_t& width, std::uint16_t& height) {
        unsigned char screen[13];
        if (!ReadBytes(m_file, screen) || !SkipColourTable(m_file, screen[10])) {
            return false;
        }
        width = LittleEndian16(screen + 6);
        height = LittleEndian16(screen + 8);
        return true;
    }

    // The next image; false at the trailer, or where the file ends or stops making sense.
    bool nextImage(GifImage& image) {
        while (!m_stopped) {
            const int introducer = std::getc(m_file);
            if (introducer == 0x21) {
                m_stopped = std::getc(m_file) == EOF || !SkipSubBlocks(m_file);
            } else if (introducer == 0x2C) {
                unsigned char descriptor[9];
                if (!ReadBytes(m_file, descriptor)) {
                    break;
                }
                image.width = LittleEndian16(descriptor + 4);
                image.height = LittleEndian16(descriptor + 6);
                image.codeSize = SkipColourTable(m_file, descriptor[8]) ? std::getc(m_file) : EOF;
                // An image cut short still counts; nothing after it does.
                m_stopped = image.codeSize == EOF || !SkipSubBlocks(m_file);
                return true;
            } else {
                break; // the trailer, or something the reader will refuse
            }
        }
        m_stopped = true;
        return false;
    }

private:
    std::FILE* m_file;
    bool m_stopped = false;
};

} // namespace

bool IsSoundGif(std::FILE* file) {
    GifBlocks blocks(file);
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    GifImage first;
    if (!blocks.readScreen(width, height) || !blocks.nextImage(first)) {
        return true; // nothing to check; the reader fails on it
    }
    // The first code's width; a pixel index has 1 to 8 bits, and more than 8 leaves no
    // room in the 12-bit code table.
    return first.codeSize == EOF || (first.codeSize >= 1 && first.codeSize <= 8);
}

std::vector<ClaimedSize> GifSizes(std::FILE* file) {
    GifBlocks blocks(file);
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    if (!blocks.readScreen(width, height)) {
        return {};
    }
    // The screen is a canvas that the reader does not allocate; each image, which may be
    // larger than the screen, is allocated at its own size, at 1 bit per pixel or more.
    std::vector<ClaimedSize> sizes{{width, height, 0}};
    for (GifImage image; blocks.nextImage(image);) {
        sizes.push_back({image.width, image.height, 1});
    }
    return sizes;
}

} // namespace image_decode
