// The sizes read from picture headers without the image library, on small files made in
// memory: every size the decoder would allocate is found, and nothing is made up where the
// headers stop making sense.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image_decode/claimed_sizes.h"

namespace image_decode {
namespace {

// Writes the low bytes bytes of value, most significant first, so Big(0x1234, 2) gives 0x12 then
// 0x34; any higher bytes of value are dropped.
std::string Big(std::uint64_t value, int bytes) {
    std::string out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift));
    }
    return out;
}

// The same bytes least significant first: Little(0x1234, 2) gives 0x34 then 0x12.
std::string Little(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
    return out;
}

// A GIF with a two-colour table and one image per size in images, after an extension.
std::string Gif(unsigned screenWidth, unsigned screenHeight,
                const std::vector<std::pair<unsigned, unsigned>>& images) {
    // Screen width and height take two little-endian bytes each; the colour table follows the
    // three bytes after them.
    std::string gif = "GIF89a" + Little(screenWidth, 2) + Little(screenHeight, 2) +
                      std::string("\x80\x00\x00", 3) + std::string("\x00\x00\x00\xff\xff\xff", 6);
    gif += std::string("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);
    for (const auto& [width, height] : images) {
        // Each image descriptor is ten bytes: its marker, a zero four-byte position, width, height
        // and one byte. A fixed five-byte block follows it.
        gif += "\x2c" + Little(0, 4) + Little(width, 2) + Little(height, 2) + std::string(1, '\0');
        gif += std::string("\x02\x02\x44\x01\x00", 5);
    }
    // The closing ';' ends the file, so a cut file lacks it.
    return gif + ";";
}

std::string PngChunk(const char* type, const std::string& data) {
    // The four-byte big-endian length of data, then the type, the data, and four zero bytes where
    // the checksum goes.
    return Big(data.size(), 4) + type + data + Big(0, 4);
}

// MHDR carries the frame size in its first eight bytes and IHDR the picture's; the frame is
// expected first, with 0 bits, as a canvas.
std::string Mng(unsigned frameWidth, unsigned frameHeight, unsigned width, unsigned height) {
    return std::string("\x8aMNG\r\n\x1a\n", 8) +
           PngChunk("MHDR", Big(frameWidth, 4) + Big(frameHeight, 4) + std::string(20, '\0')) +
           PngChunk("IHDR", Big(width, 4) + Big(height, 4) + std::string("\x08\x02\0\0\0", 5)) +
           PngChunk("IEND", "") + PngChunk("MEND", "");
}

std::string Iff(unsigned width, unsigned height) {
    // A chunk of odd length 3 padded with one zero byte, so the reader must skip the pad to reach
    // BMHD.
    const std::string annotation = "ANNO" + Big(3, 4) + "abc" + std::string(1, '\0');
    const std::string header =
        "BMHD" + Big(20, 4) + Big(width, 2) + Big(height, 2) + std::string(16, '\0');
    const std::string chunks = annotation + header + "BODY" + Big(0, 4);
    // The FORM length counts the four-byte ILBM type plus every chunk after it.
    return "FORM" + Big(4 + chunks.size(), 4) + "ILBM" + chunks;
}

std::string ExrAttribute(const std::string& name, const std::string& type,
                         const std::string& value) {
    // An attribute is its name and type, each ended by a zero byte, then the value's size as four
    // little-endian bytes, then the value.
    return name + '\0' + type + '\0' + Little(value.size(), 4) + value;
}

std::string Exr(std::int32_t xMin, std::int32_t yMin, std::int32_t xMax, std::int32_t yMax) {
    const std::string box =
        Little(static_cast<std::uint32_t>(xMin), 4) + Little(static_cast<std::uint32_t>(yMin), 4) +
        Little(static_cast<std::uint32_t>(xMax), 4) + Little(static_cast<std::uint32_t>(yMax), 4);
    // The channel list is 19 filler bytes that only need skipping. The header ends with one zero
    // byte. Exr(-10, 5, 2147483637, 14) is expected to be 2147483637 + 10 + 1 = 2147483648 wide,
    // beyond an int32, and 14 - 5 + 1 = 10 high.
    return std::string("\x76\x2f\x31\x01\x02\x00\x00\x00", 8) +
           ExrAttribute("channels", "chlist", std::string(19, 'c')) +
           ExrAttribute("displayWindow", "box2i", std::string(16, '\0')) +
           ExrAttribute("dataWindow", "box2i", box) + std::string(1, '\0');
}

// A code stream of one component subsampled by step, the image at (left, top) to
// (right, bottom) of its grid.
std::string CodeStream(unsigned right, unsigned bottom, unsigned left, unsigned top,
                       unsigned step = 1) {
    // The grid size appears twice, with the offset between the two, then one component whose two
    // subsampling bytes are both step.
    return "\xff\x4f\xff\x51" + Big(41, 2) + Big(0, 2) + Big(right, 4) + Big(bottom, 4) +
           Big(left, 4) + Big(top, 4) + Big(right, 4) + Big(bottom, 4) + Big(0, 8) + Big(1, 2) +
           std::string(1, '\x07') + std::string(2, static_cast<char>(step)) + "\xff\x90";
}

std::string Box(const char* type, const std::string& data) {
    return Big(8 + data.size(), 4) + type + data;
}

std::string Jp2(const std::string& codeStream) {
    // The ihdr box claims 1 x 1, so a result of the code stream's size shows which box was read.
    return Box("jP  ", "\r\n\x87\n") + Box("ftyp", "jp2 " + Big(0, 4) + "jp2 ") +
           Box("jp2h", Box("ihdr", Big(1, 4) + Big(1, 4) + std::string(6, '\0'))) +
           Box("jp2c", codeStream);
}

std::string Sgi(unsigned dimensions, unsigned width, unsigned height) {
    // With dimensions 1 the height is ignored, so Sgi(1, 640, 999) is expected as 640 x 1.
    return Big(474, 2) + std::string("\x00\x01", 2) + Big(dimensions, 2) + Big(width, 2) +
           Big(height, 2) + Big(1, 2) + std::string(500, '\0');
}

std::string Dds(unsigned width, unsigned height) {
    // Height comes before width; the 108 zero bytes fill the rest of the 124-byte header after its
    // four 4-byte fields.
    return "DDS " + Little(124, 4) + Little(0x1007, 4) + Little(height, 4) + Little(width, 4) +
           std::string(108, '\0');
}

std::string Rect(int top, int left, int bottom, int right) {
    // The fields go top, left, bottom, right, 16 bits each; the cast wraps negatives, so -100 is
    // written as 0xff9c.
    return Big(static_cast<std::uint16_t>(top), 2) + Big(static_cast<std::uint16_t>(left), 2) +
           Big(static_cast<std::uint16_t>(bottom), 2) + Big(static_cast<std::uint16_t>(right), 2);
}

std::string Opcode(unsigned op) {
    return Big(op, 2);
}

// A version 2 PICT of the frame, its header opcode, then opcodes.
std::string Pict(const std::string& frame, const std::string& opcodes = "") {
    // The frame starts at byte 514, after 512 zero bytes and a zero two-byte size. The version
    // bytes start at 522 = 512 + 2 + 8, which is where "PICT without its version" cuts.
    return std::string(512, '\0') + Big(0, 2) + frame + std::string("\x00\x11\x02\xff", 4) +
           Opcode(0x0c00) + std::string(24, '\0') + opcodes;
}

// Opcodes that a walk to the first bitmap steps over: a clip region, a highlight, a long
// comment of odd length (padded), text, an arc, a reserved kind with a long length.
std::string PictOpcodes() {
    // The clip region's length 10 counts its own two bytes and the eight of its rectangle.
    return Opcode(0x0001) + Big(10, 2) + Rect(0, 0, 9, 9) + Opcode(0x001e) + Opcode(0x00a1) +
           Big(7, 2) + Big(3, 2) + "odd" + std::string(1, '\0') + Opcode(0x0028) + Big(0, 4) +
           "\x02" + "ab" + std::string(1, '\0') + Opcode(0x0060) + Rect(0, 0, 9, 9) + Big(0, 4) +
           Opcode(0x8100) + Big(3, 4) + "xyz" + std::string(1, '\0');
}

// A packed bitmap's opcode, row bytes and bounds; direct ones start with an address.
std::string PictBitmap(unsigned op, const std::string& bounds) {
    // Only op 0x009a gets the four-byte address before its row bytes.
    return Opcode(op) + (op == 0x009a ? Big(0xff, 4) : "") + Big(0x8000 | 64, 2) + bounds;
}

struct SizeCase {
    const char* what;
    FREE_IMAGE_FORMAT fif;
    std::string bytes;
    std::vector<std::vector<std::uint64_t>> sizes; // width, height, bits per pixel
};

// bytes is a copy, so fmemopen reads from a buffer that lives until fclose. Every size is copied
// out before the file is closed.
std::vector<std::vector<std::uint64_t>> Read(FREE_IMAGE_FORMAT fif, std::string bytes) {
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    EXPECT_NE(file, nullptr);
    std::vector<std::vector<std::uint64_t>> sizes;
    for (const ClaimedSize& size : ClaimedSizes(fif, file)) {
        sizes.push_back({size.width, size.height, size.bitsPerPixel});
    }
    std::fclose(file);
    return sizes;
}

// For the GIF cut at 54, the header and extension take 27 bytes and each image 15. The second
// image's ten-byte descriptor therefore spans bytes 42 to 52, and its size is still read. The cut
// at 12 stops two bytes past the screen size and gives nothing. The EXR cut at 40 stops inside the
// channel attribute, which ends at 47.
TEST(ClaimedSizes, EachFormatGivesWhatItsHeadersClaim) {
    const std::string wbmp = std::string("\x00\x00\x83\xd4\x60\x82\x2c", 7) + "pixels";
    // The PICT frame Rect(-100, -200, 32000, 32000) is 32200 x 32100, and the bitmap Rect(-5, 0,
    // 32000, 30000) is 30000 x 32005. CodeStream(60000, 50000, 10000, 0) is 50000 x 50000, and 101
    // x 50 subsampled by 2 rounds up to 51 x 25. The last case hands GIF bytes in as PNG and
    // expects no sizes.
    const SizeCase cases[] = {
        {"GIF: the screen, a canvas, and every image",
         FIF_GIF,
         Gif(1, 1, {{60000, 60000}, {3, 2}}),
         {{1, 1, 0}, {60000, 60000, 1}, {3, 2, 1}}},
        {"GIF cut within its second image",
         FIF_GIF,
         Gif(8, 8, {{4, 4}, {9, 9}}).substr(0, 54),
         {{8, 8, 0}, {4, 4, 1}, {9, 9, 1}}},
        {"GIF cut within its screen", FIF_GIF, Gif(8, 8, {}).substr(0, 12), {}},
        {"MNG: the frame and the picture",
         FIF_MNG,
         Mng(16, 16, 60000, 60000),
         {{16, 16, 0}, {60000, 60000, 1}}},
        {"IFF: the bitmap header after another chunk", FIF_IFF, Iff(65535, 300), {{65535, 300, 1}}},
        {"OpenEXR: the data window", FIF_EXR, Exr(-10, 5, 2147483637, 14), {{2147483648, 10, 32}}},
        {"OpenEXR: an empty data window", FIF_EXR, Exr(5, 5, 4, 9), {}},
        {"OpenEXR cut in its attributes", FIF_EXR, Exr(0, 0, 9, 9).substr(0, 40), {}},
        {"J2K: the image within the grid",
         FIF_J2K,
         CodeStream(60000, 50000, 10000, 0),
         {{50000, 50000, 8}}},
        {"J2K: a subsampled component", FIF_J2K, CodeStream(101, 50, 0, 0, 2), {{51, 25, 8}}},
        {"JP2: the code stream's size, not the header box's",
         FIF_JP2,
         Jp2(CodeStream(60000, 60000, 0, 0)),
         {{60000, 60000, 8}}},
        {"SGI", FIF_SGI, Sgi(3, 65535, 65534), {{65535, 65534, 8}}},
        {"SGI of one row", FIF_SGI, Sgi(1, 640, 999), {{640, 1, 8}}},
        {"DDS", FIF_DDS, Dds(60000, 500), {{60000, 500, 8}}},
        {"WBMP", FIF_WBMP, wbmp, {{60000, 300, 1}}},
        {"WBMP with extension headers", FIF_WBMP, std::string("\x00\x80\x01\x01", 4), {}},
        {"PICT: the frame, a canvas",
         FIF_PICT,
         Pict(Rect(-100, -200, 32000, 32000)),
         {{32200, 32100, 0}}},
        {"PICT: the first bitmap after other opcodes",
         FIF_PICT,
         Pict(Rect(0, 0, 10, 10), PictOpcodes() + PictBitmap(0x0098, Rect(-5, 0, 32000, 30000)) +
                                      PictBitmap(0x0090, Rect(0, 0, 1, 1))),
         {{10, 10, 0}, {30000, 32005, 1}}},
        {"PICT: a direct bitmap",
         FIF_PICT,
         Pict(Rect(0, 0, 10, 10), PictBitmap(0x009a, Rect(0, 0, 20000, 20000))),
         {{10, 10, 0}, {20000, 20000, 1}}},
        {"PICT: a pixel pattern stops the walk",
         FIF_PICT,
         Pict(Rect(0, 0, 10, 10), Opcode(0x0012) + PictBitmap(0x0098, Rect(0, 0, 9, 9))),
         {{10, 10, 0}}},
        {"PICT without its version", FIF_PICT, Pict(Rect(0, 0, 9, 9)).substr(0, 522), {}},
        {"a format read with its header only", FIF_PNG, Gif(1, 1, {{60000, 60000}}), {}},
    };
    for (const SizeCase& c : cases) {
        // Each failure names its case through what.
        EXPECT_EQ(Read(c.fif, c.bytes), c.sizes) << c.what;
    }
}

} // namespace
} // namespace image_decode
