/*
 * Builds CGlyphSet at several text heights and checks the cells it makes. Every one of the 256
 * codes gets the same width and height, with its own DC and bitmap, and a top-down buffer whose
 * bytes are only ink (0) or kPaperPaletteIndex. Other tests check where ink falls in '^' and '_',
 * that code 0 is measured like any character, that a second Build fully replaces the first, and
 * that Release empties the set even when it is called on an empty set or called twice.
 */
#include "engine/glyph_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Rows (counted from the top) that hold at least one ink pixel.
std::pair<int, int> InkRows(const CGlyphSet& set, int code) {
    // Both values stay -1 when the cell has no ink, as for the space.
    int first = -1, last = -1;
    for (int j = 0; j < set.m_nGlyphHeight[code]; ++j) {
        for (int i = 0; i < set.m_nGlyphWidth[code]; ++i) {
            if (set.m_pGlyphBits[code][j * set.m_nGlyphWidth[code] + i] == 0) {
                first = first < 0 ? j : first;
                last = j;
            }
        }
    }
    return {first, last};
}

// Draws a cell as '#' for ink and '.' for paper, one text line per row, so a failing assertion
// shows the glyph.
std::string Picture(const CGlyphSet& set, int code) {
    std::string text;
    for (int j = 0; j < set.m_nGlyphHeight[code]; ++j) {
        for (int i = 0; i < set.m_nGlyphWidth[code]; ++i) {
            text += set.m_pGlyphBits[code][j * set.m_nGlyphWidth[code] + i] == 0 ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

// A text height and the cell width of the built-in face at that height.
struct TextSize {
    int height;
    int cellWidth;
};

// The cell width for each height is pinned, so a change in the face or in the measuring shows up
// as a failure.
class GlyphSetTest : public ::testing::TestWithParam<TextSize> {};

// The face is built in, so the cell, and with it the grid of the art, is the same on
// every machine.
TEST_P(GlyphSetTest, EveryCodeIsACellOfTwoValues) {
    const int height = GetParam().height;
    CGlyphSet set;
    EXPECT_EQ(set.Build(height), 0);
    ASSERT_NE(set.m_Font.GetSafeHandle(), nullptr);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(set.m_nGlyphHeight[code], height);
        EXPECT_EQ(set.m_nGlyphWidth[code], GetParam().cellWidth);
        ASSERT_NE(set.m_hGlyphDC[code], nullptr);
        ASSERT_NE(set.m_hGlyphBitmap[code], nullptr);
        ASSERT_NE(set.m_hOldBitmap[code], nullptr);
        // Checks every byte of the width * height buffer, which is laid out row by row with a
        // stride equal to the cell width.
        for (int i = 0; i < set.m_nGlyphWidth[code] * height; ++i) {
            const BYTE value = set.m_pGlyphBits[code][i];
            ASSERT_TRUE(value == 0 || value == kPaperPaletteIndex) << int(value);
        }
    }
    EXPECT_EQ(InkRows(set, ' ').first, -1) << "the space is blank";
}

INSTANTIATE_TEST_SUITE_P(TextSizes, GlyphSetTest,
                         ::testing::Values(TextSize{6, 4}, TextSize{7, 4}, TextSize{8, 4},
                                           TextSize{9, 8}, TextSize{10, 8}, TextSize{12, 8},
                                           TextSize{15, 8}, TextSize{22, 12}));

TEST(GlyphSet, CaretInkIsInTheUpperHalfAndUnderscoreInTheLower) {
    for (int height : {6, 9, 22}) {
        CGlyphSet set;
        set.Build(height);
        SCOPED_TRACE(height);
        const auto caret = InkRows(set, '^');
        const auto underscore = InkRows(set, '_');
        ASSERT_GE(caret.first, 0) << Picture(set, '^');
        ASSERT_GE(underscore.first, 0) << Picture(set, '_');
        // At height 9, for example, the caret's last ink row must be 3 or less, and the
        // underscore's first ink row must be 4 or more.
        EXPECT_LT(caret.second, height / 2) << Picture(set, '^');
        EXPECT_GE(underscore.first, height / 2) << Picture(set, '_');
    }
}

TEST(GlyphSet, CodeZeroIsMeasuredAsOneCharacter) {
    CGlyphSet set;
    set.Build(12);
    // Code 0 is expected to get a full-size cell like 'A', not a zero width.
    EXPECT_EQ(set.m_nGlyphWidth[0], set.m_nGlyphWidth['A']);
    EXPECT_EQ(set.m_nGlyphHeight[0], 12);
    ASSERT_NE(set.m_hGlyphBitmap[0], nullptr);
}

TEST(GlyphSet, BuildingTwiceEqualsBuildingOnce) {
    CGlyphSet once, twice;
    once.Build(10);
    // Building at 15 first and then at 10 must leave no trace of the larger cells: sizes and bits
    // match a single build at 10.
    twice.Build(15);
    twice.Build(10);
    for (int code = 0; code < 256; ++code) {
        ASSERT_EQ(once.m_nGlyphWidth[code], twice.m_nGlyphWidth[code]);
        ASSERT_EQ(once.m_nGlyphHeight[code], twice.m_nGlyphHeight[code]);
        ASSERT_EQ(std::memcmp(once.m_pGlyphBits[code], twice.m_pGlyphBits[code],
                              once.m_nGlyphWidth[code] * once.m_nGlyphHeight[code]),
                  0)
            << code;
    }
}

TEST(GlyphSet, ReleaseEmptiesTheSetAndIsHarmlessWhenEmpty) {
    CGlyphSet set;
    // Release on a set that was never built must not fail. After a build, a second Release must
    // find nothing left to free, and every handle, buffer and size must be left null or zero.
    set.Release();
    set.Build(8);
    set.Release();
    set.Release();
    EXPECT_EQ(set.m_Font.GetSafeHandle(), nullptr);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(set.m_hGlyphDC[code], nullptr);
        EXPECT_EQ(set.m_hGlyphBitmap[code], nullptr);
        EXPECT_EQ(set.m_hOldBitmap[code], nullptr);
        EXPECT_EQ(set.m_pGlyphBits[code], nullptr);
        EXPECT_EQ(set.m_nGlyphWidth[code], 0);
        EXPECT_EQ(set.m_nGlyphHeight[code], 0);
    }
}

} // namespace
