#include "engine/block_statistics.h"
#include "engine/convert_thread.h"
#include "engine/top_down_rows.h"
#include "fake_host.h"
#include "reference_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture with structure in every cell: diagonal stripes over a left-to-right ramp.
COLORREF Stripes(int x, int y) {
    const BYTE level = ((x + y) / 3) % 2 ? static_cast<BYTE>(40 + x) : static_cast<BYTE>(220 - y);
    return RGB(level, static_cast<BYTE>(level / 2), static_cast<BYTE>(255 - level));
}

class ConvertThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_glyphs = new CGlyphSet;
        s_glyphs->Build(10);
    }
    static void TearDownTestSuite() {
        delete s_glyphs;
        s_glyphs = nullptr;
    }

    static int CellWidth() { return s_glyphs->m_nGlyphWidth[' ']; }

    std::unique_ptr<FakeHost> Host(int width, int height, int mode) {
        return std::make_unique<FakeHost>(s_glyphs, MakePicture(width, height, Stripes), mode);
    }

    static bool OutputIsWhite(const FakeHost& host) {
        for (unsigned y = 0; y < host.output->getHeight(); ++y) {
            for (unsigned x = 0; x < host.output->getWidth(); ++x) {
                if (host.OutputPixel(x, y) != RGB(255, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }

    static CGlyphSet* s_glyphs;
};

CGlyphSet* ConvertThreadTest::s_glyphs = nullptr;

TEST_F(ConvertThreadTest, NoCheckedCharacterShowsTheMessageAndTouchesNothing) {
    auto host = Host(100, 100, 0);
    host->CheckOnly("");
    host->m_nCols = 7;
    host->m_nRows = 9;
    EXPECT_EQ(ConvertThreadProc(host.get()), static_cast<UINT>(-1));
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0],
              "No Characters Have Been Selected!  Please click Select All or manually check "
              "some characters to be used to generate the artwork.");
    EXPECT_EQ(host->m_nCols, 7);
    EXPECT_EQ(host->m_nRows, 9);
    EXPECT_EQ(host->m_pCharGrid, nullptr);
    EXPECT_EQ(host->m_pColorGrid, nullptr);
    EXPECT_TRUE(host->positions.empty());
    EXPECT_TRUE(host->paneCalls.empty());
}

TEST_F(ConvertThreadTest, ReportsProgressPerRowOfCells) {
    struct Case {
        int height;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {100, {5, 10, 15, 20, 25, 30, 34, 40, 44, 50, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}},
        {105, {4, 9, 14, 19, 23, 28, 33, 38, 42, 47, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}},
        {30, {16, 33, 50, 50, 66, 83}},
        {10, {50, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto host = Host(100, c.height, 0);
        EXPECT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_EQ(host->positions, c.positions);
        EXPECT_TRUE(host->messages.empty());
    }
}

TEST_F(ConvertThreadTest, CutsWholeCellsAndLeavesTheRemainderWhiteInEveryMode) {
    const int cw = CellWidth();
    ASSERT_GT(cw, 0);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto host = Host(100, 100, mode);
        ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_EQ(host->m_nCols, 100 / cw);
        EXPECT_EQ(host->m_nRows, 10);
        EXPECT_EQ(host->paneCalls,
                  (std::vector<std::string>{"clear", "create 100x100", "invalidate", "get"}));
        for (int y = 0; y < 100; ++y) {
            for (int x = host->m_nCols * cw; x < 100; ++x) {
                ASSERT_EQ(host->OutputPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

TEST_F(ConvertThreadTest, ImageSmallerThanOneCellGivesEmptyGridsAndWhiteArt) {
    const int cw = CellWidth();
    auto host = Host(cw - 1, 25, 2);
    ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
    EXPECT_EQ(host->m_nCols, 0);
    EXPECT_EQ(host->m_nRows, 2);
    EXPECT_NE(host->m_pCharGrid, nullptr);
    EXPECT_NE(host->m_pColorGrid, nullptr);
    // No matching reports; the drawing pass still reports once per row.
    EXPECT_EQ(host->positions, (std::vector<int>{50, 75}));
    EXPECT_TRUE(OutputIsWhite(*host));

    auto flat = Host(40, 9, 0);
    ASSERT_EQ(ConvertThreadProc(flat.get()), 0u);
    EXPECT_EQ(flat->m_nRows, 0);
    EXPECT_TRUE(flat->positions.empty());
    EXPECT_TRUE(OutputIsWhite(*flat));
}

TEST_F(ConvertThreadTest, CancelDuringMatchingDropsEveryMatchAndLeavesWhiteArt) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto host = Host(100, 100, mode);
        host->cancelFromReport = 3; // pressed while the third row was matched
        ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_EQ(host->positions,
                  (std::vector<int>{5, 10, 15, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}));
        EXPECT_EQ(host->CharGrid(), std::string(host->m_nCols * 10, ' '));
        const std::vector<DWORD> colors = host->ColorGrid();
        for (int k = 0; k < host->m_nCols * 10; ++k) {
            EXPECT_EQ(colors[k] != 0, k < host->m_nCols * 3) << k;
        }
        EXPECT_TRUE(OutputIsWhite(*host));
    }
}

TEST_F(ConvertThreadTest, CancelDuringDrawingKeepsTheGridsAndLeavesWhiteArt) {
    for (int mode : {0, 1, 2}) {
        auto complete = Host(100, 100, mode);
        ASSERT_EQ(ConvertThreadProc(complete.get()), 0u);
        ASSERT_NE(complete->CharGrid(), std::string(complete->m_nCols * 10, ' '));
        // Pressed while the first row was drawn, while row 4 was, and while the last was.
        for (int report : {11, 15, 20}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", report " << report);
            auto host = Host(100, 100, mode);
            host->cancelFromReport = report;
            ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
            EXPECT_EQ(host->positions, complete->positions);
            EXPECT_EQ(host->CharGrid(), complete->CharGrid());
            EXPECT_EQ(host->ColorGrid(), complete->ColorGrid());
            EXPECT_TRUE(OutputIsWhite(*host));
        }
    }
}

TEST_F(ConvertThreadTest, OnlyCharactersOutsideTheCandidatesGiveBlankArt) {
    for (int mode : {0, 1}) {
        auto host = Host(100, 100, mode);
        host->CheckOnly(" !z~");
        ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_TRUE(host->messages.empty());
        EXPECT_EQ(host->CharGrid(), std::string(host->m_nCols * 10, ' '));
        EXPECT_TRUE(OutputIsWhite(*host)) << mode;
    }
}

TEST_F(ConvertThreadTest, UnknownArtModeFillsTheGridButDrawsNothing) {
    auto reference = Host(100, 100, 0);
    ASSERT_EQ(ConvertThreadProc(reference.get()), 0u);
    auto host = Host(100, 100, 3);
    ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
    EXPECT_EQ(host->CharGrid(), reference->CharGrid());
    EXPECT_TRUE(OutputIsWhite(*host));
}

TEST_F(ConvertThreadTest, ThresholdIsStrictAndNonNumbersReadAsZero) {
    auto zero = Host(100, 100, 0);
    zero->threshold = "0.000";
    ASSERT_EQ(ConvertThreadProc(zero.get()), 0u);
    auto text = Host(100, 100, 0);
    text->threshold = "none";
    ASSERT_EQ(ConvertThreadProc(text.get()), 0u);
    EXPECT_EQ(text->CharGrid(), zero->CharGrid());

    // A threshold a little below the best score of a cell keeps its character; the score
    // itself as threshold drops it. The cell is the one where '0' scores highest, which
    // the picture and the face decide; the whole grid follows the reference matcher.
    auto one = Host(100, 100, 0);
    one->CheckOnly("0");
    ASSERT_EQ(ConvertThreadProc(one.get()), 0u);
    const TopDownRows grey = ReadTopDown(one->m_pGreyImage, 8);
    const int cw = CellWidth();
    const int ch = s_glyphs->m_nGlyphHeight[' '];
    int best = 0;
    float score = -2.0f;
    for (int k = 0; k < one->m_nCols * one->m_nRows; ++k) {
        const float cellScore =
            BlockCorrelation(grey.pTop, grey.nPitch, grey.nHeight, k % one->m_nCols * cw,
                             k / one->m_nCols * ch, s_glyphs->m_pGlyphBits['0'], cw, ch);
        if (cellScore > score) {
            best = k;
            score = cellScore;
        }
    }
    ASSERT_GT(score, 0.0f);
    BYTE onlyZero[256] = {};
    onlyZero['0'] = 1;
    char exact[64], below[64];
    std::snprintf(exact, sizeof(exact), "%.17g", static_cast<double>(score));
    std::snprintf(below, sizeof(below), "%.17g", static_cast<double>(score) - 1e-6);
    for (const auto& [threshold, expected] : {std::pair{exact, ' '}, std::pair{below, '0'}}) {
        SCOPED_TRACE(threshold);
        auto host = Host(100, 100, 0);
        host->CheckOnly("0");
        host->threshold = threshold;
        ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_EQ(host->m_pCharGrid[best], expected);
        std::string reference;
        for (int k = 0; k < host->m_nCols * host->m_nRows; ++k) {
            const int code = ReferenceMatch(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight,
                                            k % host->m_nCols * cw, k / host->m_nCols * ch,
                                            onlyZero, *s_glyphs, std::atof(threshold));
            reference += code < 0 ? ' ' : static_cast<char>(code);
        }
        EXPECT_EQ(host->CharGrid(), reference);
    }
}

TEST_F(ConvertThreadTest, PaneWithoutAFittingImageGetsNoPixels) {
    struct Case {
        const char* name;
        bool noImage;
        unsigned bitsPerPixel;
    };
    for (const Case& c : {Case{"no image", true, 32}, Case{"24-bit image", false, 24}}) {
        SCOPED_TRACE(c.name);
        auto reference = Host(100, 100, 0);
        ASSERT_EQ(ConvertThreadProc(reference.get()), 0u);
        auto host = Host(100, 100, 0);
        host->handOutNoImage = c.noImage;
        host->blankBitsPerPixel = c.bitsPerPixel;
        ASSERT_EQ(ConvertThreadProc(host.get()), 0u);
        EXPECT_EQ(host->CharGrid(), reference->CharGrid());
        EXPECT_EQ(host->positions, reference->positions);
        const BYTE* bits = host->output->accessPixels();
        const size_t size = static_cast<size_t>(host->output->getScanWidth()) * 100;
        EXPECT_EQ(std::count(bits, bits + size, FakeHost::kUntouched), static_cast<long>(size));
    }
}

} // namespace
