/*
 * Tests BlockCorrelation, which scores a block of a grey buffer against a glyph bitmap, and
 * BlockAverageColor, which averages the colour of a rectangle of a buffer with four bytes per
 * pixel. A table of tiny blocks pins the score to worked values, including flat blocks and flat
 * glyphs, where the score compares means instead. Other tests fix the error results (-1 for a null
 * buffer, -2 for a block outside), the pairing of block and glyph rows from the top, and that a
 * negative pitch over bottom-up rows measures the same as a top-down buffer.
 */
#include "engine/block_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Glyph values used by the cases: 0 is ink, and 15 stands for paper.
constexpr BYTE kInk = 0;
constexpr BYTE kPaper = 15;

// Block and glyph have the same size and the same pitch, and the block is scored at (0, 0).
float Correlate(const std::vector<BYTE>& block, const std::vector<BYTE>& glyph, int width) {
    const int height = static_cast<int>(glyph.size()) / width;
    return BlockCorrelation(block.data(), width, height, 0, 0, glyph.data(), width, height);
}

struct CorrelationCase {
    const char* name;
    std::vector<BYTE> block;
    std::vector<BYTE> glyph;
    int width;
    double expected;
};

class CorrelationCases : public ::testing::TestWithParam<CorrelationCase> {};

TEST_P(CorrelationCases, ScoresAsTheFormulaSays) {
    const CorrelationCase& c = GetParam();
    EXPECT_NEAR(Correlate(c.block, c.glyph, c.width), c.expected, 1e-6) << c.name;
}

// The correlation of 10,20,30,40 with a row of two low then two high values: deviations
// -15,-5,5,15 against -7.5,-7.5,7.5,7.5 give 300 / sqrt(500 * 225) = 2/√5 ≈ 0.894.
const double kTwoOverRootFive = 2.0 / std::sqrt(5.0);

// A flat block or glyph scores 1 - (block mean - glyph mean)/255, e.g. 128 against glyph mean 10
// gives 1 - 118/255 ≈ 0.537, and 5 against 15 gives above 1. A black block or an all-ink glyph
// scores 1.0. Otherwise the score is the correlation, which flips sign when ink and paper swap and
// does not depend on the paper value.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CorrelationCases,
    ::testing::Values(
        CorrelationCase{
            "black block ties every glyph", {0, 0, 0, 0}, {kInk, kPaper, kInk, kPaper}, 2, 1.0},
        CorrelationCase{"glyph all ink", {10, 200, 30, 90}, {0, 0, 0, 0}, 2, 1.0},
        CorrelationCase{"flat 128 against mean 10",
                        {128, 128, 128, 128},
                        {0, 20, 0, 20},
                        2,
                        1.0 - 118.0 / 255.0},
        CorrelationCase{"flat white scores the glyph mean",
                        {255, 255, 255, 255},
                        {0, 30, 0, 30},
                        2,
                        15.0 / 255.0},
        CorrelationCase{"flat block darker than the glyph",
                        {5, 5, 5, 5},
                        {0, 30, 0, 30},
                        2,
                        1.0 + 10.0 / 255.0},
        CorrelationCase{"flat glyph of paper",
                        {10, 20, 30, 40},
                        {kPaper, kPaper, kPaper, kPaper},
                        4,
                        1.0 - (25.0 - kPaper) / 255.0},
        CorrelationCase{"rising row against ink ink paper paper",
                        {10, 20, 30, 40},
                        {kInk, kInk, kPaper, kPaper},
                        4,
                        kTwoOverRootFive},
        CorrelationCase{"rising row against paper paper ink ink",
                        {10, 20, 30, 40},
                        {kPaper, kPaper, kInk, kInk},
                        4,
                        -kTwoOverRootFive},
        CorrelationCase{
            "paper value does not matter", {10, 20, 30, 40}, {0, 0, 76, 76}, 4, kTwoOverRootFive},
        CorrelationCase{
            "positive linear relation", {20, 100, 20, 100, 100, 20}, {0, 15, 0, 15, 15, 0}, 3, 1.0},
        CorrelationCase{
            "inverted relation", {100, 20, 100, 20, 20, 100}, {0, 15, 0, 15, 15, 0}, 3, -1.0}));

TEST(BlockCorrelation, ReportsBadArguments) {
    const std::vector<BYTE> grey(10 * 6, 100);
    const std::vector<BYTE> glyph(4 * 3, kPaper);
    // A 10-wide, 6-row grey buffer with pitch 10, and a 4x3 glyph.
    const BYTE* g = glyph.data();
    // Null buffers win over a block outside.
    EXPECT_EQ(BlockCorrelation(nullptr, 10, 6, 0, 0, g, 4, 3), -1.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 0, 0, nullptr, 4, 3), -1.0f);
    EXPECT_EQ(BlockCorrelation(nullptr, 10, 6, -5, 99, g, 4, 3), -1.0f);
    // The horizontal bound is the pitch; the vertical one the number of rows.
    EXPECT_NE(BlockCorrelation(grey.data(), 10, 6, 6, 0, g, 4, 3), -2.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 7, 0, g, 4, 3), -2.0f);
    EXPECT_NE(BlockCorrelation(grey.data(), 10, 6, 0, 3, g, 4, 3), -2.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 0, 4, g, 4, 3), -2.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, -1, 0, g, 4, 3), -2.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 0, -1, g, 4, 3), -2.0f);
    // Empty blocks inside the bounds.
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 2, 2, g, 4, 0), 1.0f);
    EXPECT_EQ(BlockCorrelation(grey.data(), 10, 6, 2, 2, g, 0, 3), 1.0f);
}

TEST(BlockCorrelation, PairsRowsFromTheTopAtAnOffset) {
    // A 2x2 glyph matched against the block at (1, 1) of a 4x3 buffer with pitch 5.
    const std::vector<BYTE> grey = {9, 9, 9, 9, 0, 9, 10, 200, 9, 0, 9, 200, 10, 9, 0};
    const std::vector<BYTE> glyph = {kInk, kPaper, kPaper, kInk};
    // Pairing the block's rows bottom-up, or reading past the offset, would give -1.
    EXPECT_NEAR(BlockCorrelation(grey.data(), 5, 3, 1, 1, glyph.data(), 2, 2), 1.0, 1e-6);
}

struct Pixel {
    // Byte order within a pixel: blue, green, red, then a fourth byte that is ignored.
    BYTE blue, green, red, fourth;
};

int Average(const std::vector<Pixel>& pixels, int perRow, int left, int top, int right, int bottom,
            COLORREF* out) {
    const int rows = static_cast<int>(pixels.size()) / perRow;
    return BlockAverageColor(reinterpret_cast<const BYTE*>(pixels.data()), perRow * 4, rows, left,
                             top, right, bottom, out);
}

TEST(BlockAverageColor, AveragesEachChannelByTruncation) {
    // Two pixels per row: row 0 holds (1,2,3) and (30,40,0), and row 1 holds (0,0,255) and
    // (9,9,9), as blue, green, red.
    const std::vector<Pixel> pixels = {{1, 2, 3, 99}, {30, 40, 0, 7}, {0, 0, 255, 0}, {9, 9, 9, 9}};
    COLORREF color = 0xDEADBEEF;
    EXPECT_EQ(Average(pixels, 2, 0, 0, 1, 1, &color), 0);
    EXPECT_EQ(color, RGB(3, 2, 1)) << "one pixel, fourth byte dropped";
    EXPECT_EQ(Average(pixels, 2, 0, 0, 2, 1, &color), 0);
    // Row 0: red (3+0)/2 = 1, green (2+40)/2 = 21, blue (1+30)/2 = 15.
    EXPECT_EQ(color, RGB(1, 21, 15));
    EXPECT_EQ(Average(pixels, 2, 0, 1, 2, 2, &color), 0);
    EXPECT_EQ(color, RGB(132, 4, 4)) << "red 255 and 9 average to 132";
    EXPECT_EQ(Average(pixels, 2, 1, 1, 1, 1, &color), 0);
    // An empty block inside the buffer succeeds with 0 and writes black.
    EXPECT_EQ(color, 0u) << "an empty block is black";
}

// Rows stored bottom-up and read from the last one with a negative pitch, as the image
// library keeps them: the same averages and scores as the top-down buffer.
TEST(BlockStatistics, BottomUpRowsReadWithANegativePitchMeasureTheSame) {
    const std::vector<Pixel> topDown = {{1, 2, 3, 0}, {30, 40, 0, 0}, {0, 0, 255, 0},
                                        {9, 9, 9, 0}, {7, 0, 1, 0},   {2, 4, 6, 0}};
    const std::vector<Pixel> bottomUp(topDown.rbegin(), topDown.rend()); // 1 pixel per row
    // The last stored row is the picture's top row; a pitch of -4 steps up one stored row for each
    // row down.
    const BYTE* top = reinterpret_cast<const BYTE*>(&bottomUp.back());
    // Every two-row window from the top down to the last pair.
    for (int first = 0; first < 5; ++first) {
        COLORREF expected = 0, seen = 1;
        ASSERT_EQ(Average(topDown, 1, 0, first, 1, first + 2, &expected), 0);
        ASSERT_EQ(BlockAverageColor(top, -4, 6, 0, first, 1, first + 2, &seen), 0);
        EXPECT_EQ(seen, expected) << first;
    }
    COLORREF untouched = 5;
    // With a 4-byte pitch magnitude the buffer is one pixel wide, so column 1 is refused and the
    // output is left as it was.
    EXPECT_EQ(BlockAverageColor(top, -4, 6, 1, 0, 2, 1, &untouched), -1);
    EXPECT_EQ(untouched, 5u);

    const std::vector<BYTE> grey = {9, 9, 9, 9, 0, 9, 10, 200, 9, 0, 9, 200, 10, 9, 0};
    std::vector<BYTE> greyBottomUp;
    // Stores the three grey rows in reverse order, bottom row first.
    for (int row = 2; row >= 0; --row) {
        greyBottomUp.insert(greyBottomUp.end(), grey.begin() + 5 * row, grey.begin() + 5 * row + 5);
    }
    const std::vector<BYTE> glyph = {kInk, kPaper, kPaper, kInk};
    // Offset 10 is the start of the last stored row, which is grey's top row.
    EXPECT_EQ(BlockCorrelation(greyBottomUp.data() + 10, -5, 3, 1, 1, glyph.data(), 2, 2),
              BlockCorrelation(grey.data(), 5, 3, 1, 1, glyph.data(), 2, 2));
    // x = 4 with width 2 reaches 6, past the pitch magnitude of 5, so a negative pitch is bounded
    // like a positive one.
    EXPECT_EQ(BlockCorrelation(greyBottomUp.data() + 10, -5, 3, 4, 1, glyph.data(), 2, 2), -2.0f);
}

TEST(BlockAverageColor, RefusesBadArgumentsAndLeavesTheOutput) {
    // Pitch 12 is three 4-byte pixels.
    const std::vector<Pixel> pixels(6, Pixel{10, 20, 30, 0}); // 3 per row, 2 rows
    const BYTE* bits = reinterpret_cast<const BYTE*>(pixels.data());
    struct Bad {
        const BYTE* bits;
        int pitch, rows, left, top, right, bottom;
    };
    // Each case is refused in turn: null bits, zero pitch, zero rows, negative left or top, an
    // empty block at the right or bottom edge, left past right, top past bottom, and right or
    // bottom past the buffer.
    const Bad cases[] = {
        {nullptr, 12, 2, 0, 0, 1, 1}, {bits, 0, 2, 0, 0, 1, 1},  {bits, 12, 0, 0, 0, 1, 1},
        {bits, 12, 2, -1, 0, 1, 1},   {bits, 12, 2, 3, 0, 3, 1}, {bits, 12, 2, 0, 2, 1, 2},
        {bits, 12, 2, 0, -1, 1, 1},   {bits, 12, 2, 2, 0, 1, 1}, {bits, 12, 2, 0, 1, 1, 0},
        {bits, 12, 2, 0, 0, 4, 1},    {bits, 12, 2, 0, 0, 1, 3}};
    for (const Bad& c : cases) {
        COLORREF color = 0x12345678;
        EXPECT_EQ(
            BlockAverageColor(c.bits, c.pitch, c.rows, c.left, c.top, c.right, c.bottom, &color),
            -1);
        EXPECT_EQ(color, 0x12345678u);
    }
    EXPECT_EQ(BlockAverageColor(bits, 12, 2, 0, 0, 1, 1, nullptr), -1);
    COLORREF color = 0;
    // The whole buffer averages to its single colour, with red taken from the third byte, 30.
    EXPECT_EQ(BlockAverageColor(bits, 12, 2, 0, 0, 3, 2, &color), 0);
    EXPECT_EQ(color, RGB(30, 20, 10));
}

} // namespace
