// The sizes in a PICT file: its frame, and the bounds of its first bitmap, which the
// reader allocates whatever the frame says.
#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/file_fields.h"

namespace image_decode {
namespace {

// Where the frame and the opcodes start: after a 512-byte header and the picture's length.
constexpr long kFrameOffset = 514;
constexpr long kOpcodesOffset = 522;

bool Skip(std::FILE* file, long bytes) {
    return std::fseek(file, bytes, SEEK_CUR) == 0;
}

// Skips data that starts with its length, a word or a long that counts what follows it
// (or, for regions and polygons, itself too).
bool SkipCounted(std::FILE* file, int lengthBytes, long countedItself = 0) {
    unsigned char length[4];
    if (std::fread(length, 1, lengthBytes, file) != static_cast<std::size_t>(lengthBytes)) {
        return false;
    }
    const long bytes = lengthBytes == 2 ? long{BigEndian16(length)} : long{BigEndian32(length)};
    return bytes >= countedItself && Skip(file, bytes - countedItself);
}

// Skips text drawn after fixed bytes: a count, then that many characters.
bool SkipText(std::FILE* file, long fixedBytes) {
    if (!Skip(file, fixedBytes)) {
        return false;
    }
    const int count = std::getc(file);
    return count != EOF && Skip(file, count);
}

// Skips the data of a version 2 opcode other than a bitmap; false where the walk cannot
// go on: the end of the picture, a pixel pattern, or a file that ends.
bool SkipOpcodeData(std::FILE* file, std::uint16_t op) {
    static const unsigned char kFixed[0x30] = {
        0, 0, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4, 2, 4, 4, // 0x00 to 0x0f
        8, 2, 0, 0, 0, 2, 2, 0, 0, 0, 6, 6, 0, 6, 0, 6, // 0x10 to 0x1f
        8, 4, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x20 to 0x2f
    };
    if (op == 0x0001 || (op >= 0x0080 && op <= 0x0087)) {
        return SkipCounted(file, 2, 2); // a region
    }
    if (op >= 0x0070 && op <= 0x0077) {
        return SkipCounted(file, 2, 2); // a polygon
    }
    if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002c && op <= 0x002f) ||
        (op >= 0x0092 && op <= 0x0097) || (op >= 0x009c && op <= 0x009f) ||
        (op >= 0x00a2 && op <= 0x00af)) {
        return SkipCounted(file, 2);
    }
    if (op == 0x0028 || op == 0x0029 || op == 0x002a || op == 0x002b) {
        return SkipText(file, op == 0x0028 ? 4 : op == 0x002b ? 2 : 1);
    }
    if (op == 0x00a1) {
        return Skip(file, 2) && SkipCounted(file, 2); // a comment's kind, then its data
    }
    if ((op >= 0x00d0 && op <= 0x00fe) || op >= 0x8100) {
        return SkipCounted(file, 4);
    }
    if (op == 0x0012 || op == 0x0013 || op == 0x0014 || op == 0x00ff) {
        return false;
    }
    if (op < 0x0030) {
        return Skip(file, kFixed[op]);
    }
    if (op < 0x0090) {
        // Shapes in families of eight, each followed by eight that repeat the last shape:
        // rectangles, rounded ones and ovals (a rectangle), arcs (a rectangle, two angles).
        const bool again = (op & 0x08) != 0;
        const bool arc = op >= 0x0060 && op < 0x0070;
        return Skip(file, again ? (arc ? 4 : 0) : (arc ? 12 : 8));
    }
    if (op == 0x00a0) {
        return Skip(file, 2);
    }
    if (op < 0x0100) {
        return true; // 0x00b0 to 0x00cf: reserved, no data
    }
    if (op < 0x8000) {
        return Skip(file, (op >> 8) * 2L);
    }
    return true; // 0x8000 to 0x80ff: reserved, no data
}

bool IsBitmap(std::uint16_t op) {
    return op == 0x0090 || op == 0x0091 || (op >= 0x0098 && op <= 0x009b);
}

// A rectangle stored as top, left, bottom, right; nothing when it is empty.
std::vector<ClaimedSize> RectSize(const unsigned char* rect, std::uint64_t bitsPerPixel) {
    const auto coordinate = [&](int at) {
        return static_cast<std::int16_t>(BigEndian16(rect + at));
    };
    const int width = coordinate(6) - coordinate(2);
    const int height = coordinate(4) - coordinate(0);
    if (width <= 0 || height <= 0) {
        return {};
    }
    return {{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), bitsPerPixel}};
}

// The bounds of the bitmap whose opcode was just read: after its row length, and for a
// direct one after an address too.
std::vector<ClaimedSize> BitmapSize(std::FILE* file, std::uint16_t op) {
    unsigned char bounds[10];
    const bool direct = op == 0x009a || op == 0x009b;
    if ((direct && !Skip(file, 4)) || !ReadBytes(file, bounds)) {
        return {};
    }
    return RectSize(bounds + 2, 1);
}

} // namespace

// Version 2 only: its opcodes are words, their data padded to an even length. The walk
// stops, with what it found, where it meets anything it cannot step over.
std::vector<ClaimedSize> PictSizes(std::FILE* file) {
    unsigned char frame[12];
    if (std::fseek(file, kFrameOffset, SEEK_SET) != 0 || !ReadBytes(file, frame) ||
        BigEndian16(frame + 8) != 0x0011 || BigEndian16(frame + 10) != 0x02ff) {
        return {};
    }
    // The frame is a canvas: the reader allocates the bitmap's bounds instead.
    std::vector<ClaimedSize> sizes = RectSize(frame, 0);
    if (std::fseek(file, kOpcodesOffset + 4, SEEK_SET) != 0) {
        return sizes;
    }
    for (unsigned char op[2]; ReadBytes(file, op);) {
        const std::uint16_t opcode = BigEndian16(op);
        if (IsBitmap(opcode)) {
            for (const ClaimedSize& size : BitmapSize(file, opcode)) {
                sizes.push_back(size);
            }
            break;
        }
        const long at = SkipOpcodeData(file, opcode) ? std::ftell(file) : -1;
        if (at < 0 || ((at & 1) != 0 && !Skip(file, 1))) {
            break;
        }
    }
    return sizes;
}

} // namespace image_decode
