#include "engine/cell_matcher.h"
#include "engine/top_down_rows.h"
#include "reference_matcher.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <FreeImagePlus.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

fipImage LoadGrey(const char* name) {
    fipImage image;
    const std::string path = TestDataPath(name);
    EXPECT_TRUE(image.load(path.c_str())) << path;
    image.convertToGrayscale();
    return image;
}

struct Selection {
    BYTE table[256] = {};
    explicit Selection(const char* codes) {
        for (const char* c = codes; *c; ++c) {
            table[static_cast<BYTE>(*c)] = 1;
        }
    }
    Selection() {
        for (int code = 32; code <= 126; ++code) {
            table[code] = 1;
        }
    }
};

// Every cell of the picture, at each offset the conversion uses, chosen both ways: one
// cell at a time and a row of cells at a time. Adds the number of cells that got a
// character to placed, so that a test can make sure it compared more than blanks.
void ExpectSameChoices(const TopDownRows& grey, const CGlyphSet& glyphs, const BYTE* selection,
                       double threshold, match_kernels::Kernels kernels, int& placed) {
    CCellMatcher matcher(selection, glyphs, kernels);
    const int cw = glyphs.m_nGlyphWidth[' '];
    const int ch = glyphs.m_nGlyphHeight[' '];
    const int cols = grey.nWidth / cw;
    std::vector<int> row(cols);
    for (int y = 0; y + ch <= grey.nHeight; y += ch) {
        matcher.MatchRun(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight, 0, y, cw, cols,
                         threshold, row.data());
        for (int c = 0; c < cols; ++c) {
            const int x = c * cw;
            const int single =
                matcher.Match(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight, x, y, threshold);
            const int plain = ReferenceMatch(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight, x,
                                             y, selection, glyphs, threshold);
            ASSERT_EQ(single, plain) << "cell at " << x << "," << y;
            ASSERT_EQ(row[c], plain) << "cell at " << x << "," << y << " in a row";
            placed += single >= 0;
        }
    }
}

struct KernelCase {
    const char* name;
    match_kernels::Kernels (*make)();
};

class CellMatcherKernels : public ::testing::TestWithParam<KernelCase> {
protected:
    void SetUp() override {
        if ((GetParam().make == match_kernels::Avx2Kernels && !match_kernels::HasAvx2()) ||
            (GetParam().make == match_kernels::Avx512Kernels && !match_kernels::HasAvx512())) {
            GTEST_SKIP() << "not on this processor";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, CellMatcherKernels,
                         ::testing::Values(KernelCase{"plain", match_kernels::ScalarKernels},
                                           KernelCase{"avx2", match_kernels::Avx2Kernels},
                                           KernelCase{"avx512", match_kernels::Avx512Kernels}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CellMatcherKernels, ChooseWhatSortingEveryScoreChoosesOnPhotographs) {
    const match_kernels::Kernels kernels = GetParam().make();
    for (const char* name : {"chelsea.png", "coffee.png"}) {
        fipImage image = LoadGrey(name);
        const TopDownRows grey = ReadTopDown(&image, 8);
        for (int height : {6, 9, 15}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(height));
            CGlyphSet glyphs;
            glyphs.Build(height);
            const Selection all;
            int placed = 0;
            for (double threshold : {0.0, 0.3, 0.7}) {
                ExpectSameChoices(grey, glyphs, all.table, threshold, kernels, placed);
            }
            const Selection few("018AHMWXYgiloy");
            ExpectSameChoices(grey, glyphs, few.table, 0.3, kernels, placed);
            EXPECT_GT(placed, 0);
        }
    }
}

// Glyph copies of any two values (here ink 0 and paper 255, as a failed read-back leaves
// them) take the kernels' general path.
TEST_P(CellMatcherKernels, ChooseLikeTheReferenceForBrightPaper) {
    fipImage image = LoadGrey("coffee.png");
    const TopDownRows grey = ReadTopDown(&image, 8);
    CGlyphSet glyphs;
    glyphs.Build(8);
    for (int code = 0; code < 256; ++code) {
        for (int i = 0; i < glyphs.m_nGlyphWidth[code] * glyphs.m_nGlyphHeight[code]; ++i) {
            glyphs.m_pGlyphBits[code][i] = glyphs.m_pGlyphBits[code][i] ? 255 : 0;
        }
    }
    const Selection all;
    int placed = 0;
    for (double threshold : {0.0, 0.3}) {
        ExpectSameChoices(grey, glyphs, all.table, threshold, GetParam().make(), placed);
    }
    EXPECT_GT(placed, 0);
}

// Among glyphs the formula scores: a flat glyph, one without a pixel copy and an exact
// copy of another glyph (whose scores tie with it on every cell).
TEST_P(CellMatcherKernels, ChooseLikeTheReferenceWithFlatMissingAndTwinGlyphs) {
    fipImage image = LoadGrey("coffee.png");
    const TopDownRows grey = ReadTopDown(&image, 8);
    CGlyphSet glyphs;
    glyphs.Build(9);
    const int pixels = glyphs.m_nGlyphWidth['B'] * glyphs.m_nGlyphHeight['B'];
    ASSERT_EQ(glyphs.m_nGlyphWidth['A'] * glyphs.m_nGlyphHeight['A'], pixels);
    ASSERT_EQ(glyphs.m_nGlyphWidth['E'] * glyphs.m_nGlyphHeight['E'], pixels);
    std::fill_n(glyphs.m_pGlyphBits['B'], pixels, glyphs.m_pGlyphBits['B'][0]);
    std::copy_n(glyphs.m_pGlyphBits['A'], pixels, glyphs.m_pGlyphBits['E']);
    BYTE* missing = glyphs.m_pGlyphBits['D'];
    glyphs.m_pGlyphBits['D'] = nullptr;
    // The special glyphs early in a long run, in the last partial run, and in the upper
    // half of a run of eight.
    int placed = 0;
    for (const char* codes : {"0189ABCDEFabcdxy", "ABCDEabcd", "0189ABCD"}) {
        const Selection some(codes);
        for (double threshold : {-1.5, 0.3}) {
            ExpectSameChoices(grey, glyphs, some.table, threshold, GetParam().make(), placed);
        }
    }
    EXPECT_GT(placed, 0);
    glyphs.m_pGlyphBits['D'] = missing;
}

// Scores that differ in the last bits of a double, or round to the same float: glyphs
// that differ from each other by one pixel, against noisy, nearly flat and two-level
// blocks.
TEST_P(CellMatcherKernels, ChooseLikeTheReferenceAmongNearTwins) {
    CGlyphSet glyphs;
    glyphs.Build(6);
    const int pixels = glyphs.m_nGlyphWidth['a'] * glyphs.m_nGlyphHeight['a'];
    const BYTE ink = 0;
    const BYTE paper = glyphs.m_pGlyphBits[' '][0];
    for (int code = 'b'; code <= 'p'; ++code) {
        ASSERT_EQ(glyphs.m_nGlyphWidth[code] * glyphs.m_nGlyphHeight[code], pixels);
        std::copy_n(glyphs.m_pGlyphBits['a'], pixels, glyphs.m_pGlyphBits[code]);
        BYTE& flipped = glyphs.m_pGlyphBits[code][(code - 'a') % pixels];
        flipped = flipped == ink ? paper : ink;
    }
    const int cw = glyphs.m_nGlyphWidth[' '];
    const int ch = glyphs.m_nGlyphHeight[' '];
    fipImage image(FIT_BITMAP, 120 * cw, 60 * ch, 8);
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (unsigned y = 0; y < image.getHeight(); ++y) {
        BYTE* row = image.getScanLine(y);
        for (unsigned x = 0; x < image.getWidth(); ++x) {
            switch ((x / cw + y / ch) % 3) {
            case 0:
                row[x] = static_cast<BYTE>(next());
                break;
            case 1:
                row[x] = static_cast<BYTE>(200 + next() % 2);
                break;
            default:
                row[x] = next() % 2 != 0 ? 30 : 220;
                break;
            }
        }
    }
    const TopDownRows grey = ReadTopDown(&image, 8);
    const Selection all;
    int placed = 0;
    for (double threshold : {0.0, 0.3}) {
        ExpectSameChoices(grey, glyphs, all.table, threshold, GetParam().make(), placed);
    }
    EXPECT_GT(placed, 0);
}

// Flat and black blocks score every glyph by the means alone; an all-ink glyph (sum 0)
// scores 1.0 and a glyph without a copy -1.0.
TEST_P(CellMatcherKernels, ScoreFlatBlocksLikeTheReference) {
    CGlyphSet glyphs;
    glyphs.Build(9);
    const int cw = glyphs.m_nGlyphWidth[' '];
    const int pixels = cw * 9;
    for (char code : {'B', 'D', 'E'}) {
        ASSERT_EQ(glyphs.m_nGlyphWidth[static_cast<BYTE>(code)] * 9, pixels);
    }
    std::fill_n(glyphs.m_pGlyphBits['B'], pixels, glyphs.m_pGlyphBits['B'][0]);
    std::fill_n(glyphs.m_pGlyphBits['E'], pixels, 0);
    BYTE* missing = glyphs.m_pGlyphBits['D'];
    glyphs.m_pGlyphBits['D'] = nullptr;
    for (const char* codes : {"ABDE", "ABD", "D", "DE", "0189xy", "E0", "ABCDEFabcdxy"}) {
        const Selection some(codes);
        CCellMatcher matcher(some.table, glyphs, GetParam().make());
        for (BYTE level : {0, 1, 40, 128, 200, 254, 255}) {
            const std::vector<BYTE> grey(pixels, level);
            for (double threshold : {0.0, 0.3, 0.99}) {
                EXPECT_EQ(
                    matcher.Match(grey.data(), cw, cw, 9, 0, 0, threshold),
                    ReferenceMatch(grey.data(), cw, cw, 9, 0, 0, some.table, glyphs, threshold))
                    << codes << " at level " << int(level) << ", threshold " << threshold;
            }
        }
    }
    glyphs.m_pGlyphBits['D'] = missing;
}

TEST(CellMatcher, TiesGoToTheLowestCode) {
    CGlyphSet glyphs;
    glyphs.Build(9);
    const int cw = glyphs.m_nGlyphWidth[' '];
    // Black cells score 1.0 against every glyph; a flat grey cell scores by glyph mean,
    // and glyphs of equal ink tie.
    for (BYTE level : {0, 90}) {
        std::vector<BYTE> grey(cw * 9, level);
        const Selection selection("zyxKJ9");
        CCellMatcher matcher(selection.table, glyphs);
        const int plain =
            ReferenceMatch(grey.data(), cw, cw, 9, 0, 0, selection.table, glyphs, 0.3);
        EXPECT_EQ(matcher.Match(grey.data(), cw, cw, 9, 0, 0, 0.3), plain) << int(level);
    }
    std::vector<BYTE> black(cw * 9, 0);
    const Selection selection("zyxKJ9");
    CCellMatcher matcher(selection.table, glyphs);
    EXPECT_EQ(matcher.Match(black.data(), cw, cw, 9, 0, 0, 0.3), '9');
    EXPECT_EQ(matcher.Match(black.data(), cw, cw, 9, 0, 0, 1.0), -1) << "1.0 is not above 1.0";
}

TEST(CellMatcher, GlyphsThatDoNotFitAreNotScored) {
    CGlyphSet glyphs;
    glyphs.Build(9);
    const int cw = glyphs.m_nGlyphWidth[' '];
    std::vector<BYTE> grey(cw * 9, 0);
    const Selection all;
    CCellMatcher matcher(all.table, glyphs);
    EXPECT_EQ(matcher.Match(grey.data(), cw, cw - 1, 9, 0, 0, 0.0), -1);
    EXPECT_EQ(matcher.Match(grey.data(), cw, cw, 8, 0, 0, 0.0), -1);
    EXPECT_EQ(matcher.Match(grey.data(), cw, cw, 9, 0, 0, 0.0), '0');
}

} // namespace
