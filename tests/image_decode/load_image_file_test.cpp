// Loading through the helper: every format the pane reads arrives as the in-process
// reader would give it; damaged files end as no picture, with nothing left running.
#include <FreeImagePlus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/image_decode/decode_client.h"
#include "tests/image_decode/damaged_pictures.h"
#include "tests/image_decode/picture_support.h"

namespace image_decode {
namespace {

namespace fs = std::filesystem;

void ExpectNoChildLeft() {
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

class LoadImageFileTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("gc-decode-" + std::to_string(getpid()));
        fs::create_directories(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }
    static std::string TempPath(const std::string& name) { return (s_dir / name).string(); }
    static fs::path s_dir;
};
fs::path LoadImageFileTest::s_dir;

void PutBigEndian(std::string& bytes, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>(value >> shift));
    }
}

// A PICT of an 8-bit palette picture of at most 250 bytes a row, written here (the image
// library reads the format only): a clip region before the bitmap, rows packed as runs of
// literal bytes.
bool WritePict(fipImage& picture, const std::string& path) {
    const unsigned width = picture.getWidth();
    const unsigned height = picture.getHeight();
    if (picture.getBitsPerPixel() != 8 || width > 250) {
        return false;
    }
    std::string bytes(512, '\0');
    const auto put = [&](std::uint64_t value, int size) { PutBigEndian(bytes, value, size); };
    const auto rect = [&] {
        put(0, 4);
        put(height, 2);
        put(width, 2);
    };
    put(0, 2);
    rect();
    put(0x001102ff, 4);
    put(0x0c00, 2);
    put(0xfffe0000, 4);
    put(0x00480000, 4);
    put(0x00480000, 4);
    rect();
    put(0, 4);
    put(0x0001, 2); // the clip region
    put(10, 2);
    rect();
    put(0x0098, 2); // the bitmap: a pixel map, its colour table, where it goes, its rows
    put(0x8000 | width, 2);
    rect();
    for (auto [value, size] : {std::pair{0u, 2},
                               {0u, 2},
                               {0u, 4},
                               {0x00480000u, 4},
                               {0x00480000u, 4},
                               {0u, 2},
                               {8u, 2},
                               {1u, 2},
                               {8u, 2},
                               {0u, 4},
                               {0u, 4},
                               {0u, 4},
                               {0u, 4},
                               {0u, 2},
                               {255u, 2}}) {
        put(value, size);
    }
    const RGBQUAD* palette = picture.getPalette();
    for (unsigned i = 0; i < 256; ++i) {
        put(i, 2);
        for (BYTE channel : {palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue}) {
            put(channel * 257u, 2);
        }
    }
    rect();
    rect();
    put(0, 2);
    for (unsigned y = height; y-- > 0;) {
        const BYTE* row = picture.getScanLine(y);
        std::string packed;
        for (unsigned x = 0; x < width; x += 128) {
            const unsigned run = std::min(width - x, 128u);
            packed.push_back(static_cast<char>(run - 1));
            packed.append(reinterpret_cast<const char*>(row + x), run);
        }
        put(packed.size(), 1);
        bytes += packed;
    }
    if (bytes.size() % 2 != 0) {
        bytes.push_back('\0');
    }
    put(0x00ff, 2);
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out << bytes);
}

// Samples of each format and pixel kind, made from a test picture.
struct FormatSample {
    const char* name;
    std::function<bool(fipImage&)> shape; // turns the photograph into what the format holds
    int saveFlags;
    std::function<bool(fipImage&, const std::string&)> write = {}; // else the library's
};

TEST_F(LoadImageFileTest, EveryFormatGivesTheInProcessPixels) {
    fipImage photo;
    ASSERT_TRUE(photo.load(TestDataPath("chelsea.png").c_str()));
    const auto keep = [](fipImage&) { return true; };
    const auto grey = [](fipImage& i) { return i.convertToGrayscale() != FALSE; };
    const auto quantize = [](fipImage& i) { return i.colorQuantize(FIQ_WUQUANT) != FALSE; };
    const auto threshold = [](fipImage& i) { return i.threshold(128) != FALSE; };
    const auto icon = [](fipImage& i) { return i.rescale(32, 32, FILTER_BILINEAR) != FALSE; };
    const FormatSample samples[] = {
        {"photo.png", keep, 0},
        {"photo.jpg", keep, JPEG_QUALITYGOOD},
        {"photo.bmp", keep, 0},
        {"photo.tif", keep, 0},
        {"photo.tga", keep, 0},
        {"photo.ppm", keep, 0},
        {"ascii.ppm", keep, PNM_SAVE_ASCII},
        {"grey.bmp", grey, 0},
        {"palette.gif", quantize, 0},
        {"one-bit.bmp", threshold, 0},
        {"four-bit.bmp", [](fipImage& i) { return i.convertTo4Bits() != FALSE; }, 0},
        {"565.bmp", [](fipImage& i) { return i.convertTo16Bits565() != FALSE; }, 0},
        {"alpha.png", [](fipImage& i) { return i.convertTo32Bits() != FALSE; }, 0},
        {"deep.png", [](fipImage& i) { return i.convertToRGB16() != FALSE; }, 0},
        {"grey16.tif", [](fipImage& i) { return i.convertToUINT16() != FALSE; }, 0},
        {"float.tif", [](fipImage& i) { return i.convertToFloat() != FALSE; }, 0},
        // Formats whose sizes are read from their headers before the library decodes them.
        {"float.exr", [](fipImage& i) { return i.convertToRGBF() != FALSE; }, EXR_FLOAT},
        {"photo.j2k", keep, 0},
        {"photo.jp2", keep, 0},
        {"bits.wbmp", threshold, 0},
        {"palette.pict", [&](fipImage& i) { return icon(i) && quantize(i); }, 0, WritePict},
        // Formats read straight through, whose readers must not be taken for cut short.
        {"rle.tga", keep, TARGA_SAVE_RLE},
        {"palette-rle.tga", quantize, TARGA_SAVE_RLE},
        {"alpha-rle.tga", [](fipImage& i) { return i.convertTo32Bits() != FALSE; }, TARGA_SAVE_RLE},
        {"grey.pgm", grey, 0},
        {"ascii.pgm", grey, PNM_SAVE_ASCII},
        {"bits.pbm", threshold, 0},
        {"ascii.pbm", threshold, PNM_SAVE_ASCII},
        {"grey16.pgm", [](fipImage& i) { return i.convertToUINT16() != FALSE; }, 0},
        {"deep.ppm", [](fipImage& i) { return i.convertToRGB16() != FALSE; }, 0},
        {"float.pfm", [](fipImage& i) { return i.convertToRGBF() != FALSE; }, 0},
        {"icon.ico", icon, 0},
        {"palette-icon.ico", [&](fipImage& i) { return icon(i) && quantize(i); }, 0},
        {"alpha-icon.ico", [&](fipImage& i) { return icon(i) && i.convertTo32Bits(); }, 0},
        {"palette.xpm", [&](fipImage& i) { return icon(i) && quantize(i); }, 0},
        {"colour.xpm", icon, 0},
        {"one-bit.gif", threshold, 0},
    };
    for (const FormatSample& sample : samples) {
        SCOPED_TRACE(sample.name);
        fipImage shaped(photo);
        ASSERT_TRUE(sample.shape(shaped));
        const std::string path = TempPath(sample.name);
        ASSERT_TRUE(sample.write ? sample.write(shaped, path)
                                 : shaped.save(path.c_str(), sample.saveFlags));

        fipImage expected;
        ASSERT_TRUE(expected.load(path.c_str()));
        fipWinImage loaded;
        ASSERT_EQ(LoadImageFile(path.c_str(), loaded), LoadStatus::kLoaded);
        ExpectSamePicture(loaded, expected);
        // Shown from the helper's memory, which nothing can write.
        EXPECT_EQ(MappingRights(loaded.accessPixels()), "r--s");
    }
    ExpectNoChildLeft();
}

// The picture travels in a memory file, which a small file-size limit (one that lets the
// user lift it) must not keep from loading.
TEST_F(LoadImageFileTest, AFileSizeLimitDoesNotKeepAPictureFromLoading) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit small{64 * 1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    fipWinImage loaded;
    const LoadStatus status = LoadImageFile(TestDataPath("chelsea.png").c_str(), loaded);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(status, LoadStatus::kLoaded);
}

// The text formats' last number may end the file with a blank and no line break: the
// reader asks for nothing past it, so the picture is not taken for cut short.
TEST_F(LoadImageFileTest, TextPictureWithoutFinalLineBreakLoads) {
    fipImage photo;
    ASSERT_TRUE(photo.load(TestDataPath("chelsea.png").c_str()));
    const std::string path = TempPath("no-line-break.ppm");
    ASSERT_TRUE(photo.save(path.c_str(), PNM_SAVE_ASCII));
    fs::resize_file(path, fs::file_size(path) - 1); // the final line break
    fipImage expected;
    ASSERT_TRUE(expected.load(path.c_str()));
    fipWinImage loaded;
    ASSERT_EQ(LoadImageFile(path.c_str(), loaded), LoadStatus::kLoaded);
    ExpectSamePicture(loaded, expected);
}

// The portable formats' readers make up what is missing from a cut file; the helper sees
// them ask for bytes past the end and refuses the picture.
TEST_F(LoadImageFileTest, PortablePicturesCutShortLoadNothing) {
    fipImage photo;
    ASSERT_TRUE(photo.load(TestDataPath("chelsea.png").c_str()));
    fipImage grey(photo);
    ASSERT_TRUE(grey.convertToGrayscale());
    fipImage bits(photo);
    ASSERT_TRUE(bits.threshold(128));
    const std::pair<const char*, fipImage*> samples[] = {
        {"cut.ppm", &photo}, {"cut.pgm", &grey}, {"cut.pbm", &bits}};
    for (const auto& [name, picture] : samples) {
        SCOPED_TRACE(name);
        const std::string path = TempPath(name);
        ASSERT_TRUE(picture->save(path.c_str()));
        fs::resize_file(path, fs::file_size(path) - 100);
        fipWinImage image;
        EXPECT_EQ(LoadImageFile(path.c_str(), image), LoadStatus::kDamaged);
        EXPECT_FALSE(image.isValid());
    }
}

// How much of a sample file a damaged copy keeps, or what it spoils.
enum class Damage { kHalf, kAllButLastByte, kAllButLast100Bytes, kHeadersOnly, kZerosMidway };

// What loading the damaged copy gives, against the whole file's picture (rows from the top).
enum class Outcome {
    kRefused,
    kTopBlack,    // the top row black, the bottom row as in the whole file
    kTopMadeUp,   // the top row neither right nor black, the bottom row right
    kBottomGrey,  // the top row right, the bottom row mid-grey
    kBottomWrong, // the top row right, the bottom row not
    kLessDetail,  // no row black or grey, the bottom row not right
};

struct DamagedSample {
    const char* name;
    std::function<bool(fipImage&)> shape; // as in FormatSample
    int saveFlags;
    Damage damage;
    Outcome outcome;
    std::function<bool(fipImage&, const std::string&)> write = {}; // else the library's
};

// An uncompressed Photoshop file of a 24-bit picture, written here: the image library's
// own writer leaks.
bool WritePhotoshop(fipImage& picture, const std::string& path) {
    std::string bytes = "8BPS";
    for (auto [value, size] : {std::pair{1u, 2},
                               {0u, 6},
                               {3u, 2},
                               {picture.getHeight(), 4},
                               {picture.getWidth(), 4},
                               {8u, 2},
                               {3u, 2},
                               {0u, 4},
                               {0u, 4},
                               {0u, 4},
                               {0u, 2}}) {
        PutBigEndian(bytes, value, size);
    }
    for (int channel : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) {
        for (unsigned y = picture.getHeight(); y-- > 0;) {
            const BYTE* pixel = picture.getScanLine(y) + channel;
            for (unsigned x = 0; x < picture.getWidth(); ++x, pixel += 3) {
                bytes.push_back(static_cast<char>(*pixel));
            }
        }
    }
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out << bytes);
}

std::string DamagedCopy(const std::string& path, Damage damage) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    switch (damage) {
    case Damage::kHalf:
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::kAllButLastByte:
        bytes.pop_back();
        break;
    case Damage::kAllButLast100Bytes:
        bytes.resize(bytes.size() - 100);
        break;
    case Damage::kHeadersOnly:
        bytes.resize(300);
        break;
    case Damage::kZerosMidway:
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), 64, '\0');
        break;
    }
    const std::string damaged = path + ".damaged";
    std::ofstream(damaged, std::ios::binary) << bytes;
    return damaged;
}

// Row y from the top, as bytes.
std::string Row(fipImage& image, unsigned y) {
    const auto* line = reinterpret_cast<const char*>(image.getScanLine(image.getHeight() - 1 - y));
    return std::string(line, image.getLine());
}

bool AllBytes(const std::string& row, char value) {
    return row.find_first_not_of(value) == std::string::npos;
}

void ExpectOutcome(fipImage& loaded, fipImage& whole, Outcome outcome) {
    if (outcome == Outcome::kRefused) {
        EXPECT_FALSE(loaded.isValid());
        return;
    }
    ASSERT_EQ(loaded.getWidth(), whole.getWidth());
    ASSERT_EQ(loaded.getHeight(), whole.getHeight());
    ASSERT_EQ(loaded.getImageType(), whole.getImageType());
    const unsigned bottom = whole.getHeight() - 1;
    const std::string top = Row(loaded, 0);
    const std::string last = Row(loaded, bottom);
    switch (outcome) {
    case Outcome::kTopBlack:
        EXPECT_TRUE(AllBytes(top, '\0'));
        EXPECT_EQ(last, Row(whole, bottom));
        break;
    case Outcome::kTopMadeUp:
        EXPECT_NE(top, Row(whole, 0));
        EXPECT_FALSE(AllBytes(top, '\0'));
        EXPECT_EQ(last, Row(whole, bottom));
        break;
    case Outcome::kBottomGrey:
        EXPECT_EQ(top, Row(whole, 0));
        EXPECT_TRUE(AllBytes(last, '\x80'));
        break;
    case Outcome::kBottomWrong:
        EXPECT_EQ(top, Row(whole, 0));
        EXPECT_NE(last, Row(whole, bottom));
        break;
    case Outcome::kLessDetail:
        EXPECT_NE(last, Row(whole, bottom));
        for (unsigned y : {0u, bottom}) {
            EXPECT_FALSE(AllBytes(Row(loaded, y), '\0')) << y;
            EXPECT_FALSE(AllBytes(Row(loaded, y), '\x80')) << y;
        }
        break;
    case Outcome::kRefused:
        break;
    }
}

// What the README's "What it does not do" says of damaged files, case by case.
TEST_F(LoadImageFileTest, DamagedFilesLoadOrAreRefusedByFormat) {
    fipImage photo;
    ASSERT_TRUE(photo.load(TestDataPath("chelsea.png").c_str()));
    const auto keep = [](fipImage&) { return true; };
    const auto icon = [](fipImage& i) { return i.rescale(48, 48, FILTER_BILINEAR) != FALSE; };
    const auto quantize = [](fipImage& i) { return i.colorQuantize(FIQ_WUQUANT) != FALSE; };
    const auto floats = [](fipImage& i) { return i.convertToRGBF() != FALSE; };
    using enum Damage;
    using enum Outcome;
    const DamagedSample samples[] = {
        // Windows bitmaps: 16, 24 and 32 bits load with the missing rows black, fewer bits
        // are refused; icons load with the missing rows black.
        {"565.bmp", [](fipImage& i) { return i.convertTo16Bits565() != FALSE; }, 0, kHalf,
         kTopBlack},
        {"photo.bmp", keep, 0, kHalf, kTopBlack},
        {"alpha.bmp", [](fipImage& i) { return i.convertTo32Bits() != FALSE; }, 0, kHalf,
         kTopBlack},
        {"grey.bmp", [](fipImage& i) { return i.convertToGrayscale() != FALSE; }, 0, kHalf,
         kRefused},
        {"four-bit.bmp", [](fipImage& i) { return i.convertTo4Bits() != FALSE; }, 0, kHalf,
         kRefused},
        {"one-bit.bmp", [](fipImage& i) { return i.threshold(128) != FALSE; }, 0, kHalf, kRefused},
        {"icon.ico", icon, 0, kHalf, kTopBlack},
        {"palette-icon.ico", [&](fipImage& i) { return icon(i) && quantize(i); }, 0, kHalf,
         kTopBlack},
        // Targa: run-length compressed loads with made-up rows; uncompressed is refused
        // unless only part of its last row (the top one) is missing.
        {"rle.tga", keep, TARGA_SAVE_RLE, kHalf, kTopMadeUp},
        {"photo.tga", keep, 0, kHalf, kRefused},
        {"photo.tga", keep, 0, kAllButLast100Bytes, kTopMadeUp},
        // JPEG: cut in the picture data it loads, grey below the cut or with less detail;
        // cut in its headers it is refused; damaged picture data shows.
        {"photo.jpg", keep, JPEG_QUALITYGOOD, kHalf, kBottomGrey},
        {"progressive.jpg", keep, JPEG_PROGRESSIVE, kHalf, kLessDetail},
        {"photo.jpg", keep, JPEG_QUALITYGOOD, kHeadersOnly, kRefused},
        {"photo.jpg", keep, JPEG_QUALITYGOOD, kZerosMidway, kBottomWrong},
        // HDR, OpenEXR and Photoshop may load cut short, their missing rows wrong; a
        // Photoshop file missing more than a few dozen rows is refused, since its reader
        // asks for each of them past the end.
        {"bright.hdr", floats, 0, kAllButLastByte, kBottomWrong},
        {"bright.exr", floats, EXR_FLOAT, kAllButLastByte, kBottomWrong},
        {"photo.psd", keep, 0, kAllButLastByte, kBottomWrong, WritePhotoshop},
        {"photo.psd", keep, 0, kHalf, kRefused, WritePhotoshop},
        // The other formats refuse a file cut short, and damage they find.
        {"photo.png", keep, 0, kHalf, kRefused},
        {"photo.png", keep, 0, kZerosMidway, kRefused},
        {"palette.gif", quantize, 0, kHalf, kRefused},
        {"photo.tif", keep, 0, kHalf, kRefused},
        {"photo.ppm", keep, 0, kHalf, kRefused},
        {"float.pfm", floats, 0, kHalf, kRefused},
        {"colour.xpm", icon, 0, kHalf, kRefused},
        {"photo.webp", keep, 0, kHalf, kRefused},
        {"photo.jp2", keep, 0, kHalf, kRefused},
    };
    for (const DamagedSample& sample : samples) {
        SCOPED_TRACE(sample.name);
        SCOPED_TRACE(static_cast<int>(sample.damage));
        fipImage shaped(photo);
        ASSERT_TRUE(sample.shape(shaped));
        const std::string path = TempPath(sample.name);
        ASSERT_TRUE(sample.write ? sample.write(shaped, path)
                                 : shaped.save(path.c_str(), sample.saveFlags));
        fipWinImage whole;
        ASSERT_EQ(LoadImageFile(path.c_str(), whole), LoadStatus::kLoaded);

        fipWinImage loaded;
        const LoadStatus status = LoadImageFile(DamagedCopy(path, sample.damage).c_str(), loaded);
        ASSERT_EQ(status,
                  sample.outcome == Outcome::kRefused ? LoadStatus::kDamaged : LoadStatus::kLoaded);
        ExpectOutcome(loaded, whole, sample.outcome);
    }
    ExpectNoChildLeft();
}

TEST_F(LoadImageFileTest, WhatIsNoPictureFileLoadsNothing) {
    const std::string empty = TempPath("empty.png");
    std::ofstream(empty).close();
    const std::pair<std::string, LoadStatus> cases[] = {
        {TestDataPath("truncated.jpg"), LoadStatus::kDamaged},
        {TestDataPath("README.md"), LoadStatus::kDamaged},
        {empty, LoadStatus::kDamaged},
        {TestDataPath("no-such.png"), LoadStatus::kUnreadable},
        {TestDataPath(""), LoadStatus::kUnreadable},
        {"/dev/zero", LoadStatus::kUnreadable},
    };
    for (const auto& [path, status] : cases) {
        fipWinImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_EQ(LoadImageFile(path.c_str(), image), status) << path;
        EXPECT_FALSE(image.isValid()) << path;
    }
    fipWinImage image;
    EXPECT_EQ(LoadImageFile(nullptr, image), LoadStatus::kUnreadable);
    ExpectNoChildLeft();
}

// Each damaged picture is refused for what it is, never by the deadline: pictures beyond
// the limit (in too-large/) by their size alone, before the decoder allocates them.
TEST_F(LoadImageFileTest, DamagedFilesLoadNothingAndLeaveNothingRunning) {
    const fs::path bad = DamagedPictureDir();
    const std::vector<std::string> names = DamagedPictureNames();
    ASSERT_GE(names.size(), 50u) << "the damaged pictures are missing";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fipWinImage image(FIT_BITMAP, 3, 3, 24);
        const LoadStatus status = LoadImageFile((bad / name).c_str(), image);
        if (fs::path(name).begin()->string() == "too-large") {
            EXPECT_EQ(status, LoadStatus::kTooLarge);
        } else {
            EXPECT_THAT(status, testing::AnyOf(LoadStatus::kDamaged, LoadStatus::kTooLarge));
        }
        EXPECT_FALSE(image.isValid());
    }
    ExpectNoChildLeft();
}

} // namespace
} // namespace image_decode
