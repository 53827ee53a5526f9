/*
 * Tests the two savers of finished art: WriteArtText, which writes a character grid as text rows,
 * and SaveArtImage, which writes a fipImage in the format chosen by the file's extension. Each
 * fixture owns a SaveTestDir, and most tests end by listing the directory's names, so any stray or
 * temporary file left behind, even after a failure, is caught. Results are checked from disk: raw
 * bytes for text, and FreeImage's format detection and a reload for images.
 */
#include "app/art_file_writer.h"

#include "save_test_dir.h"

#include <FreeImagePlus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;

class ArtTextTest : public ::testing::Test {
protected:
    SaveTestDir dir;
};

TEST_F(ArtTextTest, RowsEndInCarriageReturnLineFeed) {
    // The grid is row-major: 3 columns by 2 rows, so the file holds the six characters plus a
    // two-byte line end after each row, 10 bytes in all.
    const BYTE grid[] = {'0', 'y', ' ', ' ', 'A', 'B'};
    const std::string path = dir.File("art.txt");
    ASSERT_TRUE(WriteArtText(path.c_str(), grid, 3, 2));
    EXPECT_EQ(ReadWholeFile(path), std::string("\x30\x79\x20\x0D\x0A\x20\x41\x42\x0D\x0A", 10));
    EXPECT_THAT(dir.Names(), ElementsAre("art.txt"));
}

// A null grid is accepted when either count is zero; with no columns each of the two rows still
// gets its line end.
TEST_F(ArtTextTest, EmptyGridsGiveEmptyOrBlankLines) {
    const std::string noRows = dir.File("none.txt");
    ASSERT_TRUE(WriteArtText(noRows.c_str(), nullptr, 5, 0));
    EXPECT_EQ(ReadWholeFile(noRows), "");
    const std::string noCols = dir.File("narrow.txt");
    ASSERT_TRUE(WriteArtText(noCols.c_str(), nullptr, 0, 2));
    EXPECT_EQ(ReadWholeFile(noCols), "\r\n\r\n");
}

// The old 1000-byte file must be truncated so that exactly four bytes remain, mode 0640 must
// survive the rewrite, and only one name may remain in the directory.
TEST_F(ArtTextTest, ReplacesAWholeExistingFileAndKeepsItsPermissions) {
    const std::string path = dir.File("art.txt");
    WriteWholeFile(path, std::string(1000, 'x'));
    chmod(path.c_str(), 0640);
    const BYTE grid[] = {'a', 'b'};
    ASSERT_TRUE(WriteArtText(path.c_str(), grid, 2, 1));
    EXPECT_EQ(ReadWholeFile(path), "ab\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_THAT(dir.Names(), ElementsAre("art.txt"));
}

// The three failures are a missing parent directory, a path that is itself a directory, and an
// empty path; afterwards the directory holds only the folder this test made.
TEST_F(ArtTextTest, UnwritablePlacesFailWithoutCreatingAnything) {
    const BYTE grid[] = {'a'};
    EXPECT_FALSE(WriteArtText(dir.File("gone/art.txt").c_str(), grid, 1, 1));
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(WriteArtText(dir.File("folder").c_str(), grid, 1, 1));
    EXPECT_FALSE(WriteArtText("", grid, 1, 1));
    EXPECT_THAT(dir.Names(), ElementsAre("folder"));
}

// The link must still be a link and its target must hold the new text, so writing may not replace
// the link with a plain file.
TEST_F(ArtTextTest, WritesThroughASymbolicLink) {
    const std::string target = dir.File("real.txt");
    WriteWholeFile(target, "old");
    std::filesystem::create_symlink(target, dir.File("link.txt"));
    const BYTE grid[] = {'z'};
    ASSERT_TRUE(WriteArtText(dir.File("link.txt").c_str(), grid, 1, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadWholeFile(target), "z\r\n");
}

class ArtImageTest : public ::testing::Test {
protected:
    // A small 24-bit picture: red left half, blue right half.
    static fipImage MakeArt() {
        fipImage image(FIT_BITMAP, 16, 8, 24);
        // RGBQUAD's fields run blue, green, red, reserved, so {0, 0, 255, 0} is red. The halves
        // split on x, which makes FreeImage's bottom-up rows irrelevant here.
        RGBQUAD red{0, 0, 255, 0};
        RGBQUAD blue{255, 0, 0, 0};
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                image.setPixelColor(x, y, x < 8 ? &red : &blue);
            }
        }
        return image;
    }
    SaveTestDir dir;
};

TEST_F(ArtImageTest, FormatFollowsTheChosenExtension) {
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT fif;
    };
    // "art.JPEG" shows that the extension is matched without regard to case.
    for (const Case& c : {Case{"art.jpg", FIF_JPEG}, Case{"art.bmp", FIF_BMP},
                          Case{"art.JPEG", FIF_JPEG}, Case{"art.png", FIF_PNG}}) {
        fipImage art = MakeArt();
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(SaveArtImage(art, path.c_str())) << c.name;
        EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), c.fif) << c.name;
        fipImage back;
        ASSERT_TRUE(back.load(path.c_str())) << c.name;
        EXPECT_EQ(back.getWidth(), 16u);
        EXPECT_EQ(back.getHeight(), 8u);
        EXPECT_EQ(back.getBitsPerPixel(), 24u) << c.name;
        RGBQUAD left{}, right{};
        back.getPixelColor(1, 1, &left);
        back.getPixelColor(14, 1, &right);
        // Thresholds rather than exact values leave room for JPEG's lossy coding.
        EXPECT_GT(left.rgbRed, 200) << c.name;
        EXPECT_GT(right.rgbBlue, 200) << c.name;
    }
}

TEST_F(ArtImageTest, FormatsThatCannotTakeTheArtCreateNoFile) {
    const std::string old = dir.File("old.gif");
    WriteWholeFile(old, "GIF89a old");
    // GIF, an unknown extension, no extension and a trailing dot are all refused, and refusing
    // "old.gif" must leave the existing file's bytes untouched.
    for (const char* name : {"art.gif", "old.gif", "art.xyz", "art", "art."}) {
        fipImage art = MakeArt();
        EXPECT_FALSE(SaveArtImage(art, dir.File(name).c_str())) << name;
    }
    EXPECT_EQ(ReadWholeFile(old), "GIF89a old");
    EXPECT_THAT(dir.Names(), ElementsAre("old.gif"));
}

TEST_F(ArtImageTest, EmptyImageIsNotSaved) {
    // A default-constructed fipImage holds no bitmap, and saving it must create no file.
    fipImage empty;
    EXPECT_FALSE(SaveArtImage(empty, dir.File("art.jpg").c_str()));
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
