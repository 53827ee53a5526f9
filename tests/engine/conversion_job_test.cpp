/*
 * Tests MakeConversionJob, which turns a grey copy, a colour copy and a glyph set into a
 * ConversionJob describing the grid of cells and where to read each copy. Cells take the size of
 * the space glyph, and only whole cells count. Both copies are handed over from their last scan
 * line with a negative pitch, so rows are read from the top. A missing or mismatched input must
 * give an empty grid.
 */
#include "engine/conversion_job.h"
#include "engine/glyph_set.h"

#include <FreeImagePlus.h>
#include <gtest/gtest.h>

namespace {

class ConversionJobTest : public ::testing::Test {
protected:
    void SetUp() override { glyphs.Build(10); }

    CGlyphSet glyphs;
};

TEST_F(ConversionJobTest, CutsTheCopiesIntoWholeCellsReadFromTheTop) {
    fipImage grey(FIT_BITMAP, 100, 35, 8);
    fipImage color(FIT_BITMAP, 100, 35, 32);
    const ConversionJob job = MakeConversionJob(&grey, &color, &glyphs);
    const int cw = glyphs.m_nGlyphWidth[' '];
    const int ch = glyphs.m_nGlyphHeight[' '];
    ASSERT_GT(cw, 0);
    EXPECT_EQ(job.nCellWidth, cw);
    EXPECT_EQ(job.nCellHeight, ch);
    // 100 / cw and 35 / ch drop any partial cell at the right and the bottom.
    EXPECT_EQ(job.nCols, 100 / cw);
    EXPECT_EQ(job.nRows, 35 / ch);
    EXPECT_EQ(job.pGrey, grey.getScanLine(34));
    EXPECT_EQ(job.nGreyPitch, -static_cast<int>(grey.getScanWidth()));
    EXPECT_EQ(job.pColor, color.getScanLine(34));
    // 100 pixels at 4 bytes each, made negative to step upward through the stored rows.
    EXPECT_EQ(job.nColorPitch, -400);
    EXPECT_EQ(job.pGlyphSet, &glyphs);
    EXPECT_EQ(job.artMode, ArtMode::BlackAndWhite);
    EXPECT_EQ(job.selection, CharSelection{});
}

// No cell may be measured where either copy could not be read over the whole cell.
TEST_F(ConversionJobTest, CopiesThatDoNotMatchGiveNoCells) {
    fipImage grey(FIT_BITMAP, 100, 35, 8);
    fipImage color(FIT_BITMAP, 100, 35, 32);
    fipImage narrowColor(FIT_BITMAP, 99, 35, 32);
    fipImage lowColor(FIT_BITMAP, 100, 34, 32);
    // The colour copy must be 32-bit and the grey copy 8-bit, so these two cases are refused.
    fipImage color24(FIT_BITMAP, 100, 35, 24);
    fipImage grey32(FIT_BITMAP, 100, 35, 32);
    struct Case {
        const char* name;
        const fipImage* pGrey;
        const fipImage* pColor;
        const CGlyphSet* pGlyphSet;
    };
    for (const Case& c : {Case{"no grey copy", nullptr, &color, &glyphs},
                          Case{"no colour copy", &grey, nullptr, &glyphs},
                          Case{"narrower colour", &grey, &narrowColor, &glyphs},
                          Case{"lower colour", &grey, &lowColor, &glyphs},
                          Case{"24-bit colour", &grey, &color24, &glyphs},
                          Case{"32-bit grey", &grey32, &color, &glyphs},
                          Case{"no glyph set", &grey, &color, nullptr}}) {
        const ConversionJob job = MakeConversionJob(c.pGrey, c.pColor, c.pGlyphSet);
        // Either count may be zero, so the test checks only that their product is zero.
        EXPECT_EQ(job.nCols * job.nRows, 0) << c.name;
    }
}

} // namespace
