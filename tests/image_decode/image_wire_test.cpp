// The reader of the helper's answer: well-formed answers come back pixel for pixel, and
// every inconsistency between header, counts and bytes is refused.
#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

#include "platform/image_decode/image_wire.h"
#include "tests/image_decode/picture_support.h"

namespace image_decode {
namespace {

constexpr std::uint64_t kBound = 1 << 20;

// The bytes that WriteImage sends for dib.
std::vector<std::uint8_t> AnswerFor(FIBITMAP* dib) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(WriteImage(fileno(file), dib));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

bool Read(const std::vector<std::uint8_t>& bytes, fipImage& out, std::uint64_t bound = kBound) {
    MemoryByteSource source(bytes.data(), bytes.size());
    return ReadImage(source, bound, out);
}

// A small picture of the given kind with every pixel byte and palette entry distinct.
fipImage Pattern(FREE_IMAGE_TYPE type, unsigned bpp, unsigned width, unsigned height,
                 unsigned red = 0, unsigned green = 0, unsigned blue = 0) {
    fipImage image(type, width, height, bpp);
    if (red != 0) {
        image = FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height),
                                    static_cast<int>(bpp), red, green, blue);
    }
    std::uint8_t value = 1;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = image.getScanLine(y);
        for (unsigned x = 0; x < image.getLine(); ++x) {
            row[x] = value += 37;
        }
    }
    auto* palette = reinterpret_cast<BYTE*>(image.getPalette());
    for (unsigned i = 0; i < image.getPaletteSize(); ++i) {
        palette[i] = static_cast<BYTE>(i * 7 + 3);
    }
    return image;
}

TEST(ImageWire, EveryPixelFormatComesBackUnchanged) {
    struct Case {
        FREE_IMAGE_TYPE type;
        unsigned bpp;
        unsigned red, green, blue;
    };
    const Case cases[] = {
        {FIT_BITMAP, 1, 0, 0, 0},
        {FIT_BITMAP, 4, 0, 0, 0},
        {FIT_BITMAP, 8, 0, 0, 0},
        {FIT_BITMAP, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK},
        {FIT_BITMAP, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK},
        {FIT_BITMAP, 24, 0, 0, 0},
        {FIT_BITMAP, 32, 0, 0, 0},
        {FIT_UINT16, 16, 0, 0, 0},
        {FIT_FLOAT, 32, 0, 0, 0},
        {FIT_DOUBLE, 64, 0, 0, 0},
        {FIT_RGB16, 48, 0, 0, 0},
        {FIT_RGBA16, 64, 0, 0, 0},
        {FIT_RGBF, 96, 0, 0, 0},
        {FIT_RGBAF, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " bpp " << c.bpp);
        // Odd widths leave padding at the end of every row.
        fipImage sent = Pattern(c.type, c.bpp, 7, 3, c.red, c.green, c.blue);
        fipImage received;
        ASSERT_TRUE(Read(AnswerFor(sent), received));
        ExpectSamePicture(received, sent);
    }
}

// Offsets of the header fields in the answer.
constexpr std::size_t kType = 8, kWidth = 12, kHeight = 16, kBpp = 20, kPalette = 24, kRedMask = 28,
                      kRowBytes = 40, kReserved = 44, kPixelBytes = 48;

template <typename T> void Poke(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(ImageWire, RefusesAnyInconsistentAnswer) {
    fipImage sent = Pattern(FIT_BITMAP, 8, 5, 4);
    const std::vector<std::uint8_t> good = AnswerFor(sent);
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    const std::pair<const char*, Edit> cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header cut short", [](auto& b) { b.resize(sizeof(WireHeader) - 1); }},
        {"magic", [](auto& b) { b[0] ^= 1; }},
        {"version", [](auto& b) { Poke<std::uint16_t>(b, 4, 2); }},
        {"header size", [](auto& b) { Poke<std::uint16_t>(b, 6, 48); }},
        {"unknown type", [](auto& b) { Poke<std::uint32_t>(b, kType, 99); }},
        {"depth unknown for its type", [](auto& b) { Poke<std::uint32_t>(b, kBpp, 12); }},
        {"depth of another type", [](auto& b) { Poke<std::uint32_t>(b, kType, FIT_FLOAT); }},
        {"zero width", [](auto& b) { Poke<std::uint32_t>(b, kWidth, 0); }},
        {"zero height", [](auto& b) { Poke<std::uint32_t>(b, kHeight, 0); }},
        {"width beyond int", [](auto& b) { Poke<std::uint32_t>(b, kWidth, 0x80000000u); }},
        {"palette count", [](auto& b) { Poke<std::uint32_t>(b, kPalette, 16); }},
        {"masks on an 8-bit picture", [](auto& b) { Poke<std::uint32_t>(b, kRedMask, 0xF800); }},
        {"row bytes", [](auto& b) { Poke<std::uint32_t>(b, kRowBytes, 8); }},
        {"reserved", [](auto& b) { Poke<std::uint32_t>(b, kReserved, 1); }},
        {"pixel bytes", [](auto& b) { Poke<std::uint64_t>(b, kPixelBytes, 25); }},
        {"palette cut short", [](auto& b) { b.resize(sizeof(WireHeader) + 100); }},
        {"last row cut short", [](auto& b) { b.pop_back(); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        // Taller by one row, with sizes that agree: the missing row must be noticed.
        {"rows missing",
         [](auto& b) {
             Poke<std::uint32_t>(b, kHeight, 5);
             Poke<std::uint64_t>(b, kPixelBytes, 25);
         }},
    };
    for (const auto& [name, edit] : cases) {
        std::vector<std::uint8_t> bytes = good;
        edit(bytes);
        fipImage received(FIT_BITMAP, 2, 2, 24); // must be emptied
        EXPECT_FALSE(Read(bytes, received)) << name;
        EXPECT_FALSE(received.isValid()) << name;
    }
}

TEST(ImageWire, RefusesPicturesBeyondTheBoundBeforeAllocating) {
    fipImage sent = Pattern(FIT_BITMAP, 24, 10, 10);
    const std::vector<std::uint8_t> bytes = AnswerFor(sent);
    fipImage received;
    EXPECT_TRUE(Read(bytes, received, 100));
    EXPECT_FALSE(Read(bytes, received, 99));

    // A header claiming 2^31 x 2^31 pixels, sizes consistent: refused by the bound alone.
    std::vector<std::uint8_t> huge = bytes;
    Poke<std::uint32_t>(huge, kWidth, 0x7FFFFFFF);
    Poke<std::uint32_t>(huge, kHeight, 0x7FFFFFFF);
    Poke<std::uint32_t>(huge, kBpp, 8);
    Poke<std::uint32_t>(huge, kRowBytes, 0x7FFFFFFF);
    Poke<std::uint64_t>(huge, kPixelBytes, 0x7FFFFFFFull * 0x7FFFFFFF);
    EXPECT_FALSE(Read(huge, received, UINT64_MAX));
}

TEST(ImageWire, RowsLongerThanTheLibraryCanAddressAreRefused) {
    WireHeader header{kWireMagic,
                      kWireVersion,
                      sizeof(WireHeader),
                      FIT_RGBAF,
                      40000000,
                      1,
                      128,
                      0,
                      0,
                      0,
                      0,
                      640000000,
                      0,
                      640000000};
    EXPECT_FALSE(IsValidHeader(header, UINT64_MAX));
    header.width = 1000;
    header.rowBytes = 16000;
    header.pixelBytes = 16000;
    EXPECT_TRUE(IsValidHeader(header, UINT64_MAX));
}

TEST(ImageWire, BodyMustMatchTheHeaderSentBeforeIt) {
    fipImage announced = Pattern(FIT_BITMAP, 24, 6, 4);
    WireHeader header{};
    ASSERT_TRUE(DescribeImage(announced, header));
    fipImage decoded = Pattern(FIT_BITMAP, 24, 6, 5); // the decoder found another row
    std::FILE* file = std::tmpfile();
    EXPECT_FALSE(WriteBody(fileno(file), decoded, header));
    EXPECT_TRUE(WriteBody(fileno(file), announced, header));
    std::fclose(file);
}

TEST(ImageWire, WriterRefusesAHeaderOnlyPicture) {
    fipImage picture;
    ASSERT_TRUE(picture.load(TestDataPath("chelsea.png").c_str(), FIF_LOAD_NOPIXELS));
    std::FILE* file = std::tmpfile();
    EXPECT_FALSE(WriteImage(fileno(file), picture));
    std::fclose(file);
}

} // namespace
} // namespace image_decode
