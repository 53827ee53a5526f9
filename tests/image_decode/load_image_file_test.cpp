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
    const FormatSample samples[] = {
        {"photo.png", keep, 0},
        {"photo.jpg", keep, JPEG_QUALITYGOOD},
        {"photo.bmp", keep, 0},
        {"photo.tif", keep, 0},
        {"photo.tga", keep, 0},
        {"photo.ppm", keep, 0},
        {"ascii.ppm", keep, PNM_SAVE_ASCII},
        {"grey.bmp", [](fipImage& i) { return i.convertToGrayscale() != FALSE; }, 0},
        {"palette.gif", [](fipImage& i) { return i.colorQuantize(FIQ_WUQUANT) != FALSE; }, 0},
        {"one-bit.bmp", [](fipImage& i) { return i.threshold(128) != FALSE; }, 0},
        {"four-bit.bmp", [](fipImage& i) { return i.convertTo4Bits() != FALSE; }, 0},
        {"565.bmp", [](fipImage& i) { return i.convertTo16Bits565() != FALSE; }, 0},
        {"alpha.png", [](fipImage& i) { return i.convertTo32Bits() != FALSE; }, 0},
        {"deep.png", [](fipImage& i) { return i.convertToRGB16() != FALSE; }, 0},
        {"grey16.tif", [](fipImage& i) { return i.convertToUINT16() != FALSE; }, 0},
        {"float.tif", [](fipImage& i) { return i.convertToFloat() != FALSE; }, 0},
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
        const bool loaded = LoadImageFile((bad / name).c_str(), image);
        if (ReadAsSmallPicture(name)) {
            ASSERT_TRUE(loaded);
            EXPECT_LE(std::uint64_t{image.getWidth()} * image.getHeight(), 1024u);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_FALSE(image.isValid());
        }
    }
    ExpectNoChildLeft();
}

} // namespace
} // namespace image_decode
