/*
 * Table-driven checks of the path helpers that read an input path out of the stats text, format
 * that text, split a path into its parts and build the default name of a saved art file. Each case
 * table is walked in a loop, and every expectation streams its input into the failure message, so
 * a failing row names itself. CutFirstLine and DefaultArtFileName are also given a null pointer
 * and texts with no line break. FormatImageStats gets a path full of percent signs to show that
 * the path is copied literally.
 */
#include "app/art_file_name.h"
#include "app/image_stats.h"
#include "app/input_path.h"
#include "app/split_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// found says whether a break was seen, and line is expected to change only when it was.
TEST(CutFirstLine, CutsAtCarriageReturnElseLineFeed) {
    struct Case {
        const char* text;
        bool found;
        const char* line;
    };
    const Case cases[] = {
        {"/p/cat.png\r\nDimensions: (1,2)", true, "/p/cat.png"},
        {"/p/cat.png\nDimensions", true, "/p/cat.png"},
        // A carriage return anywhere wins over an earlier line feed.
        {"a\nb\rc", true, "a\nb"},
        {"\r\n", true, ""},
        {"CLICK ABOVE TO LOAD AN IMAGE", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Seeded with "unchanged", so a false return is also shown to leave the output untouched.
        std::string line = "unchanged";
        EXPECT_EQ(CutFirstLine(c.text, line), c.found) << c.text;
        EXPECT_EQ(line, c.found ? c.line : "unchanged") << c.text;
    }
    std::string line;
    // A null text counts as having no break at all.
    EXPECT_FALSE(CutFirstLine(nullptr, line));
}

TEST(FormatImageStats, UnmagnifiedHasThreeLines) {
    EXPECT_EQ(FormatImageStats("/pics/cat.png", 300, 200, 24, 1),
              "/pics/cat.png\r\nDimensions: (300,200)\r\nBitsPerPixel: 24");
}

TEST(FormatImageStats, MagnifiedShowsBothSizes) {
    // 600 / 2 and 400 / 2 give the 300 by 200 shown before magnifying.
    EXPECT_EQ(FormatImageStats("/c.png", 600, 400, 24, 2),
              "/c.png\r\nDimensions: (300,200) (Magnified 2X to 600,400)\r\nBitsPerPixel: 24");
    // At eight times, 2400 / 8 and 1600 / 8 give the same 300 by 200.
    EXPECT_EQ(FormatImageStats("/c.png", 2400, 1600, 8, 8),
              "/c.png\r\nDimensions: (300,200) (Magnified 8X to 2400,1600)\r\nBitsPerPixel: 8");
    // The size before magnifying is worked out from the current size, remainder dropped.
    EXPECT_EQ(FormatImageStats("/c.png", 601, 403, 32, 2),
              "/c.png\r\nDimensions: (300,201) (Magnified 2X to 601,403)\r\nBitsPerPixel: 32");
}

TEST(FormatImageStats, PathIsNeverAFormat) {
    // %s, %n and %d would be read as conversions if the path reached a printf-style format.
    EXPECT_EQ(FormatImageStats("/a%s%n%d.png", 1, 1, 8, 1),
              "/a%s%n%d.png\r\nDimensions: (1,1)\r\nBitsPerPixel: 8");
}

TEST(SplitPath, FollowsThisPlatformsRules) {
    struct Case {
        const char* path;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The last row shows that a drive letter and backslashes mean nothing on this platform.
    const Case cases[] = {
        {"/home/u/cat.png", "/home/u/", "cat", ".png"},
        {"/home/u/my.cat.png", "/home/u/", "my.cat", ".png"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"cat.png", "", "cat", ".png"},
        {"/x/.hidden", "/x/", ".hidden", ""},
        {"/x/.hidden.png", "/x/", ".hidden", ".png"},
        {"/x/a.", "/x/", "a", "."},
        {"/dir/sub/", "/dir/sub/", "", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"D:\\pictures\\cat.png", "", "D:\\pictures\\cat", ".png"},
    };
    for (const Case& c : cases) {
        // drive is seeded with "x", so clearing it to an empty string shows.
        char drive[kPathPartSize] = "x";
        char dir[kPathPartSize];
        char fname[kPathPartSize];
        char ext[kPathPartSize];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, LongFolderIsKeptWholeAndNullPartsAreSkipped) {
    // 1500 'd's between two slashes make a 1502-character folder that must come back whole in dir.
    const std::string folder = "/" + std::string(1500, 'd') + "/";
    char dir[kPathPartSize];
    // Only dir is asked for; the null drive, fname and ext are skipped.
    _splitpath((folder + "cat.png").c_str(), nullptr, dir, nullptr, nullptr);
    EXPECT_EQ(std::string(dir), folder);
}

TEST(DefaultArtFileName, BuiltFromInputPathFirstLine) {
    const char* stats = "/pictures/my.cat.png\r\nDimensions: (3,2)\r\nBitsPerPixel: 24";
    // my.cat.png loses only its last extension and gets "_ASCII" plus the kind's extension.
    EXPECT_EQ(DefaultArtFileName(stats, ArtFileKind::Image), "/pictures/my.cat_ASCII.jpg");
    EXPECT_EQ(DefaultArtFileName(stats, ArtFileKind::Text), "/pictures/my.cat_ASCII.txt");
    // Ends in a bare line feed, and the percent signs stay literal.
    EXPECT_EQ(DefaultArtFileName("/p/%s%n.png\n", ArtFileKind::Text), "/p/%s%n_ASCII.txt");
}

TEST(DefaultArtFileName, FixedNameWithoutInputPath) {
    // With no path line, the result is a fixed name with no folder.
    for (const char* stats :
         {"CLICK ABOVE TO LOAD AN IMAGE", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(DefaultArtFileName(stats, ArtFileKind::Image), "Output.jpg");
        EXPECT_EQ(DefaultArtFileName(stats, ArtFileKind::Text), "Output.txt");
    }
}

} // namespace
