// Loading through the helper: every format the pane reads arrives as the in-process
// reader would give it; damaged files end as no picture, with nothing left running.
#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Samples of each format and pixel kind, made from a test picture.
struct FormatSample {
    const char* name;
    std::function<bool(fipImage&)> shape; // turns the photograph into what the format holds
    int saveFlags;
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
        ASSERT_TRUE(shaped.save(path.c_str(), sample.saveFlags));

        fipImage expected;
        ASSERT_TRUE(expected.load(path.c_str()));
        fipImage loaded;
        ASSERT_TRUE(LoadImageFile(path.c_str(), loaded));
        ExpectSamePicture(loaded, expected);
    }
    ExpectNoChildLeft();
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
    fipImage loaded;
    ASSERT_TRUE(LoadImageFile(path.c_str(), loaded));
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
        fipImage image;
        EXPECT_FALSE(LoadImageFile(path.c_str(), image));
        EXPECT_FALSE(image.isValid());
    }
}

TEST_F(LoadImageFileTest, WhatIsNoPictureFileLoadsNothing) {
    const std::string empty = TempPath("empty.png");
    std::ofstream(empty).close();
    for (const std::string& path :
         {TestDataPath("truncated.jpg"), TestDataPath("README.md"), TestDataPath("no-such.png"),
          TestDataPath(""), empty, std::string("/dev/zero")}) {
        fipImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_FALSE(LoadImageFile(path.c_str(), image)) << path;
        EXPECT_FALSE(image.isValid()) << path;
    }
    fipImage image;
    EXPECT_FALSE(LoadImageFile(nullptr, image));
    ExpectNoChildLeft();
}

TEST_F(LoadImageFileTest, DamagedFilesLoadNothingAndLeaveNothingRunning) {
    const fs::path bad = DamagedPictureDir();
    const std::vector<std::string> names = DamagedPictureNames();
    ASSERT_GE(names.size(), 50u) << "the damaged pictures are missing";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fipImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_FALSE(LoadImageFile((bad / name).c_str(), image));
        EXPECT_FALSE(image.isValid());
    }
    ExpectNoChildLeft();
}

} // namespace
} // namespace image_decode
