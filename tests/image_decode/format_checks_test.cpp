// Structure checks of picture files, on small files made in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image_decode/format_checks.h"

namespace image_decode {
namespace {

struct FileCase {
    const char* what;
    std::string bytes;
    bool sound;
};

// Takes the bytes by value so that the buffer fmemopen reads from stays alive until fclose, and
// returns PassesFormatCheck's verdict on that stream.
bool Check(FREE_IMAGE_FORMAT fif, std::string bytes) {
    // A read-only stream over exactly bytes.size() bytes, so a case cut short ends where its
    // string ends.
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    EXPECT_NE(file, nullptr);
    const bool sound = PassesFormatCheck(fif, file);
    std::fclose(file);
    return sound;
}

// EXPECT_EQ does not stop the loop, so every case runs and each failure is reported under its own
// label.
void ExpectVerdicts(FREE_IMAGE_FORMAT fif, const std::vector<FileCase>& cases) {
    for (const FileCase& c : cases) {
        EXPECT_EQ(Check(fif, c.bytes), c.sound) << c.what;
    }
}

TEST(FormatChecks, PortablePictures) {
    // Six bytes are the raster of a 2 x 1 picture at three one-byte samples a pixel; the largest
    // sample is 6, so a maximum of 6 passes and 5 fails.
    const std::string twoPixels = std::string("\x01\x02\x03\x04\x05\x06", 6);
    // A maximum of 300 needs two bytes a sample, high byte first: 0x01,0x2c is 300 and passes,
    // 0x01,0x2d is 301 and fails. The 9-pixel bitmap rows take 2 bytes each, so two rows need 4.
    // Bytes after a complete raster still pass.
    ExpectVerdicts(
        FIF_PPM,
        {
            {"plain binary", "P6 2 1 255\n" + twoPixels, true},
            {"comments between numbers", "P6\n# made here\n2 #w\n1\n255\n" + twoPixels, true},
            {"carriage returns", "P6\r\n2 1\r\n255\r" + twoPixels, true},
            {"more after the raster", "P6 2 1 255\n" + twoPixels + "P6", true},
            {"small maximum, samples within it", "P6 2 1 6\n" + twoPixels, true},
            {"sample above the maximum", "P6 2 1 5\n" + twoPixels, false},
            {"16-bit sample above the maximum", "P5 1 1 300\n" + std::string("\x01\x2d", 2), false},
            {"16-bit sample within the maximum", "P5 1 1 300\n" + std::string("\x01\x2c", 2), true},
            {"bitmap", "P4 9 2\n" + std::string("\xff\x80\x00\x00", 4), true},
            {"negative size", "P6\n-1 -1\n255\n" + twoPixels, false},
            {"zero width", "P6 0 1 255\n", false},
            {"negative maximum", "P6 2 1 -1\n" + twoPixels, false},
            {"zero maximum", "P6 2 1 0\n" + twoPixels, false},
            {"maximum beyond 16 bits", "P6 2 1 65536\n" + twoPixels, false},
            {"comment where the raster starts", "P6 2 1 255#\n" + twoPixels, false},
            {"raster cut short", "P6 2 1 255\n" + twoPixels.substr(0, 5), false},
            {"size beyond 32 bits", "P6 4294967296 1 255\n", false},
            {"huge rows in a small file", "P6 4294967295 4294967295 65535\n", false},
            {"header cut short", "P6 2", false},
            {"not a portable picture", "P7 2 1 255\n", false},
            {"text raster", "P3 1 1 255\n1 2 3\n", true},
            {"text raster without line break", "P2 1 1 255 7 ", true},
        });
}

// A 1 x 1 GIF whose first image starts its codes at codeSize bits; extension first.
std::string Gif(char codeSize) {
    // The code size lands at offset 13 + 6 + 8 + 10 = 37.
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += std::string("\x00\x00\x00\xff\xff\xff", 6);                  // colour table
    gif += std::string("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);          // control block
    gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // image
    gif += codeSize;
    gif += std::string("\x02\x44\x01\x00\x3b", 5);
    return gif;
}

TEST(FormatChecks, GifCodeSizes) {
    // Code sizes 2 and 8 pass, while 0, 12 and 255 fail. A copy cut to 20 bytes keeps the 13-byte
    // start, the colour table and one byte of the control block, and the check still passes it.
    ExpectVerdicts(FIF_GIF, {
                                {"two bits", Gif(2), true},
                                {"eight bits", Gif(8), true},
                                {"twelve bits", Gif(12), false},
                                {"255 bits", Gif(char(255)), false},
                                {"no bits", Gif(0), false},
                                {"cut before the image", Gif(2).substr(0, 20), true},
                            });
}

// An icon directory of one entry, whose bitmap header names compression.
std::string Icon(std::uint32_t compression) {
    // The bitmap header starts at offset 22, after the 6-byte start and the 16-byte entry. The
    // compression follows 16 bytes later at offset 38, low byte first: 0xde00 is written 00 de 00
    // 00. Twenty-eight zero bytes then fill the rest.
    std::string icon("\x00\x00\x01\x00\x01\x00", 6);
    icon += std::string("\x01\x01\x00\x00\x01\x00\x20\x00\x30\x00\x00\x00\x16\x00\x00\x00", 16);
    icon += std::string("\x28\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01\x00\x20\x00", 16);
    for (int i = 0; i < 4; ++i) {
        icon += static_cast<char>(compression >> (8 * i));
    }
    return icon + std::string(28, '\0');
}

TEST(FormatChecks, IconBitmapsAreUncompressed) {
    std::string png = Icon(0);
    // Puts a PNG signature's start at offset 22, where the bitmap header begins, while the
    // compression field after it stays zero.
    png.replace(22, 4, "\x89PNG");
    // Compression 0 and 3 pass, 1 and 0xde00 fail. A directory cut to 10 bytes passes.
    ExpectVerdicts(FIF_ICO, {
                                {"uncompressed", Icon(0), true},
                                {"bit fields", Icon(3), true},
                                {"run-length", Icon(1), false},
                                {"unknown kind", Icon(0xde00), false},
                                {"a PNG inside", png, true},
                                {"cut directory", Icon(0).substr(0, 10), true},
                            });
}

// The array's first comment holds quotation marks, which the sound cases need the check to pass
// over before it reaches the values line.
std::string Xpm(const std::string& values, const std::string& body) {
    return "/* XPM */\nstatic char *x[] = {\n/* a \"quoted\" comment */\n\"" + values + "\",\n" +
           body + "};\n";
}

TEST(FormatChecks, XpmRowsUseDefinedColours) {
    // Defines a and b at one character each. With values declaring one colour, "b c None" falls
    // where the first 3-character row is expected, so that case fails.
    const std::string colours = "\"a c #000000\",\n\"b c None\",\n";
    // Values beyond the four counts are accepted, and so is an XPMEXT line after the rows. At two
    // characters a pixel, a 2-pixel row takes 4 characters.
    ExpectVerdicts(
        FIF_XPM,
        {
            {"sound", Xpm("3 2 2 1", colours + "\"aba\",\n\"bab\"\n"), true},
            {"hot spot and extension values",
             Xpm("3 1 2 1 0 0 XPMEXT", colours + "\"aba\",\n\"XPMEXT ext\",\n"), true},
            {"two characters a pixel", Xpm("2 1 2 2", "\"a. c red\",\"b. c blue\",\"a.b.\""), true},
            {"undefined colour", Xpm("3 1 2 1", colours + "\"abx\"\n"), false},
            {"row too long", Xpm("3 1 2 1", colours + "\"abab\"\n"), false},
            {"row too short", Xpm("3 1 2 1", colours + "\"ab\"\n"), false},
            {"colour line taken for a row", Xpm("3 2 1 1", colours + "\"aaa\",\n\"aaa\"\n"), false},
            {"rows missing", Xpm("3 2 2 1", colours + "\"aba\"\n"), false},
            {"values unreadable", Xpm("three 2 2 1", colours), false},
            {"open comment", "/* XPM */\n/* \"3 1 1 1\"", false},
        });
}

// Arbitrary bytes pass for JPEG, which this check lets through without a rule of its own.
TEST(FormatChecks, FormatsWithoutACheckPass) {
    EXPECT_TRUE(Check(FIF_JPEG, "anything"));
}

} // namespace
} // namespace image_decode
