/*
 * Runs ConvertThreadProc on this thread through TestConversion and a FakeHost, then checks what
 * the worker leaves behind: the return code, the character and colour grids, the progress
 * positions, the pane calls and the output pixels. One glyph set, built at height 10, is shared by
 * the whole suite, so cells are 10 pixels high. Every picture is Stripes, which gives each cell
 * structure to match. Cancel is pressed on a chosen progress report through cancelFromReport, so a
 * press can land in the matching pass or the drawing pass. Expected grids come from a complete run
 * or from ReferenceMatch.
 */
#include "engine/block_statistics.h"
#include "engine/glyph_set.h"
#include "engine/top_down_rows.h"
#include "fake_host.h"
#include "reference_matcher.h"
#include "test_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture with structure in every cell: diagonal stripes over a left-to-right ramp.
COLORREF Stripes(int x, int y) {
    // Bands 3 pixels wide along x + y alternate between a level rising with x and a level falling
    // with y. For example, (0, 0) is in band 0 and gets 220, while (3, 0) is in band 1 and gets
    // 43; at widths up to 100 neither branch wraps the BYTE.
    const BYTE level = ((x + y) / 3) % 2 ? static_cast<BYTE>(40 + x) : static_cast<BYTE>(220 - y);
    return RGB(level, static_cast<BYTE>(level / 2), static_cast<BYTE>(255 - level));
}

class ConvertThreadTest : public ::testing::Test {
protected:
    // Building glyphs once per suite keeps each test from paying for the GDI work; every test
    // reads s_glyphs, which is valid only between these two hooks.
    static void SetUpTestSuite() {
        s_glyphs = new CGlyphSet;
        s_glyphs->Build(10);
    }
    static void TearDownTestSuite() {
        delete s_glyphs;
        s_glyphs = nullptr;
    }

    // The space's width stands for every cell, because the glyph set gives all codes one width.
    static int CellWidth() { return s_glyphs->m_nGlyphWidth[' ']; }

    static std::unique_ptr<TestConversion> Conversion(int width, int height,
                                                      ArtMode mode = ArtMode::BlackAndWhite) {
        return std::make_unique<TestConversion>(s_glyphs, MakePicture(width, height, Stripes),
                                                mode);
    }

    // Reads every pixel through OutputPixel, so it expects a 32-bit output image to exist.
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

constexpr ArtMode kEveryMode[] = {ArtMode::BlackAndWhite, ArtMode::SparseColor,
                                  ArtMode::DenseColor};

// An empty selection is refused before any work: the return value is -1 cast to UINT and the
// message is the only effect.
TEST_F(ConvertThreadTest, NoSelectedCharacterShowsTheMessageAndTouchesNothing) {
    auto conversion = Conversion(100, 100);
    conversion->Select("");
    FakeHost host;
    EXPECT_EQ(conversion->Run(host), static_cast<UINT>(-1));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "No Characters Have Been Selected!  Please click Select All or manually check "
              "some characters to be used to generate the artwork.");
    EXPECT_FALSE(conversion->run.grids.has_value());
    EXPECT_TRUE(host.positions.empty());
    EXPECT_TRUE(host.paneCalls.empty());
}

TEST_F(ConvertThreadTest, ReportsProgressPerRowOfCells) {
    struct Case {
        int height;
        std::vector<int> positions;
    };
    // The first half of each list comes from the matching pass, one report per row of 10-pixel
    // cells at (r + 1) * 10 / height * 50. The second half comes from the drawing pass at 50 + 50
    // * r / rows. For height 30 there are 3 rows, giving 16, 33, 50 and then 50, 66, 83. Height
    // 105 still has 10 rows, with its 5 spare pixel rows left out.
    const Case cases[] = {
        {100, {5, 10, 15, 20, 25, 30, 34, 40, 44, 50, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}},
        {105, {4, 9, 14, 19, 23, 28, 33, 38, 42, 47, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}},
        {30, {16, 33, 50, 50, 66, 83}},
        {10, {50, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto conversion = Conversion(100, c.height);
        FakeHost host;
        EXPECT_EQ(conversion->Run(host), 0u);
        EXPECT_EQ(host.positions, c.positions);
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(ConvertThreadTest, CutsWholeCellsAndLeavesTheRemainderWhiteInEveryMode) {
    const int cw = CellWidth();
    ASSERT_GT(cw, 0);
    for (ArtMode mode : kEveryMode) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto conversion = Conversion(100, 100, mode);
        FakeHost host;
        ASSERT_EQ(conversion->Run(host), 0u);
        // 100 pixels hold 10 whole rows of 10-pixel cells, and 100 / cw whole columns; any pixels
        // to the right of the last whole column stay white.
        EXPECT_EQ(conversion->Cols(), 100 / cw);
        EXPECT_EQ(conversion->Rows(), 10);
        EXPECT_EQ(host.paneCalls,
                  (std::vector<std::string>{"clear", "create 100x100", "invalidate", "get"}));
        for (int y = 0; y < 100; ++y) {
            for (int x = conversion->Cols() * cw; x < 100; ++x) {
                ASSERT_EQ(host.OutputPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

TEST_F(ConvertThreadTest, ImageSmallerThanOneCellGivesEmptyGridsAndWhiteArt) {
    const int cw = CellWidth();
    // One pixel too narrow for a cell gives 0 columns, while 25 pixels still give 2 rows. Drawing
    // then reports 50 and 75, which is 50 + 50 * r / 2.
    auto narrow = Conversion(cw - 1, 25, ArtMode::DenseColor);
    FakeHost host;
    ASSERT_EQ(narrow->Run(host), 0u);
    ASSERT_TRUE(narrow->run.grids.has_value());
    EXPECT_EQ(narrow->Cols(), 0);
    EXPECT_EQ(narrow->Rows(), 2);
    EXPECT_NE(narrow->run.grids->pCharGrid, nullptr);
    EXPECT_NE(narrow->run.grids->pColorGrid, nullptr);
    // No matching reports; the drawing pass still reports once per row.
    EXPECT_EQ(host.positions, (std::vector<int>{50, 75}));
    EXPECT_TRUE(OutputIsWhite(host));

    // 9 pixels is less than one cell height, so there are no rows and no progress reports at all.
    auto flat = Conversion(40, 9);
    FakeHost flatHost;
    ASSERT_EQ(flat->Run(flatHost), 0u);
    EXPECT_EQ(flat->Rows(), 0);
    EXPECT_TRUE(flatHost.positions.empty());
    EXPECT_TRUE(OutputIsWhite(flatHost));
}

TEST_F(ConvertThreadTest, CancelDuringMatchingDropsEveryMatchAndLeavesWhiteArt) {
    for (ArtMode mode : kEveryMode) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto conversion = Conversion(100, 100, mode);
        FakeHost host;
        // The flag goes up with the third matching report. Matching stops after rows 0 to 2, yet
        // the drawing pass still reports all ten rows.
        host.cancelFromReport = 3; // pressed while the third row was matched
        ASSERT_EQ(conversion->Run(host), 0u);
        EXPECT_EQ(host.positions,
                  (std::vector<int>{5, 10, 15, 50, 55, 60, 64, 69, 75, 80, 85, 89, 94}));
        const int cols = conversion->Cols();
        // Cancelling matching leaves every character blank. Only the colours of the first three
        // rows, cols * 3 cells, were filled in.
        EXPECT_EQ(conversion->CharGrid(), std::string(cols * 10, ' '));
        const std::vector<DWORD> colors = conversion->ColorGrid();
        for (int k = 0; k < cols * 10; ++k) {
            EXPECT_EQ(colors[k] != 0, k < cols * 3) << k;
        }
        EXPECT_TRUE(OutputIsWhite(host));
    }
}

TEST_F(ConvertThreadTest, CancelDuringDrawingKeepsTheGridsAndLeavesWhiteArt) {
    for (ArtMode mode : kEveryMode) {
        auto complete = Conversion(100, 100, mode);
        FakeHost completeHost;
        ASSERT_EQ(complete->Run(completeHost), 0u);
        ASSERT_NE(complete->CharGrid(), std::string(complete->Cols() * 10, ' '));
        // Pressed while the first row was drawn, while row 4 was, and while the last was.
        for (int report : {11, 15, 20}) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << ", report " << report);
            auto conversion = Conversion(100, 100, mode);
            FakeHost host;
            host.cancelFromReport = report;
            ASSERT_EQ(conversion->Run(host), 0u);
            EXPECT_EQ(host.positions, completeHost.positions);
            // Cancelling while drawing keeps the grids that a full run would leave, but none of
            // the art reaches the output.
            EXPECT_EQ(conversion->CharGrid(), complete->CharGrid());
            EXPECT_EQ(conversion->ColorGrid(), complete->ColorGrid());
            EXPECT_TRUE(OutputIsWhite(host));
        }
    }
}

TEST_F(ConvertThreadTest, OnlyCharactersOutsideTheCandidatesGiveBlankArt) {
    for (ArtMode mode : {ArtMode::BlackAndWhite, ArtMode::SparseColor}) {
        auto conversion = Conversion(100, 100, mode);
        // The reference matcher scores only codes 48 to 121, and space, '!', 'z' and '~' all lie
        // outside that range. No cell can be matched, yet no message is shown either.
        conversion->Select(" !z~");
        FakeHost host;
        ASSERT_EQ(conversion->Run(host), 0u);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(conversion->CharGrid(), std::string(conversion->Cols() * 10, ' '));
        EXPECT_TRUE(OutputIsWhite(host)) << static_cast<int>(mode);
    }
}

TEST_F(ConvertThreadTest, UnknownArtModeFillsTheGridButDrawsNothing) {
    auto reference = Conversion(100, 100);
    FakeHost referenceHost;
    ASSERT_EQ(reference->Run(referenceHost), 0u);
    // 3 is not one of the three named modes: matching runs as in black and white, but nothing is
    // drawn.
    auto conversion = Conversion(100, 100, static_cast<ArtMode>(3));
    FakeHost host;
    ASSERT_EQ(conversion->Run(host), 0u);
    EXPECT_EQ(conversion->CharGrid(), reference->CharGrid());
    EXPECT_TRUE(OutputIsWhite(host));
}

TEST_F(ConvertThreadTest, ThresholdIsStrict) {
    // A threshold a little below the best score of a cell keeps its character; the score
    // itself as threshold drops it. The cell is the one where '0' scores highest, which
    // the picture and the face decide; the whole grid follows the reference matcher.
    auto one = Conversion(100, 100);
    one->Select("0");
    FakeHost oneHost;
    ASSERT_EQ(one->Run(oneHost), 0u);
    // Reads the grey copy top-down so that BlockCorrelation can score each cell the way the worker
    // sees it.
    const TopDownRows grey = ReadTopDown(&one->grey, 8);
    const int cw = CellWidth();
    const int ch = s_glyphs->m_nGlyphHeight[' '];
    const int cols = one->Cols();
    int best = 0;
    float score = -2.0f;
    for (int k = 0; k < cols * one->Rows(); ++k) {
        const float cellScore =
            BlockCorrelation(grey.pTop, grey.nPitch, grey.nHeight, k % cols * cw, k / cols * ch,
                             s_glyphs->m_pGlyphBits['0'], cw, ch);
        // Strict > keeps the first cell on ties, so best is the lowest index that reaches the top
        // score.
        if (cellScore > score) {
            best = k;
            score = cellScore;
        }
    }
    ASSERT_GT(score, 0.0f);
    BYTE onlyZero[256] = {};
    onlyZero['0'] = 1;
    // A character is kept only when its score is strictly greater than the threshold. The score
    // itself as threshold therefore drops it, 1e-6 below the score keeps it, and 0 keeps it
    // because the score is positive.
    const double exact = score;
    for (const auto& [threshold, expected] :
         {std::pair{exact, ' '}, std::pair{exact - 1e-6, '0'}, std::pair{0.0, '0'}}) {
        SCOPED_TRACE(threshold);
        auto conversion = Conversion(100, 100);
        conversion->Select("0");
        conversion->Job().threshold = threshold;
        FakeHost host;
        ASSERT_EQ(conversion->Run(host), 0u);
        const std::string grid = conversion->CharGrid();
        EXPECT_EQ(grid[best], expected);
        std::string reference;
        for (int k = 0; k < cols * conversion->Rows(); ++k) {
            const int code =
                ReferenceMatch(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight, k % cols * cw,
                               k / cols * ch, onlyZero, *s_glyphs, threshold);
            reference += code < 0 ? ' ' : static_cast<char>(code);
        }
        EXPECT_EQ(grid, reference);
    }
}

TEST_F(ConvertThreadTest, PaneWithoutAFittingImageGetsNoPixels) {
    struct Case {
        const char* name;
        bool noImage;
        unsigned bitsPerPixel;
    };
    // Both cases leave the worker no 32-bit image to write. In the 24-bit case, the image still
    // exists for the byte count below.
    for (const Case& c : {Case{"no image", true, 32}, Case{"24-bit image", false, 24}}) {
        SCOPED_TRACE(c.name);
        auto reference = Conversion(100, 100);
        FakeHost referenceHost;
        ASSERT_EQ(reference->Run(referenceHost), 0u);
        auto conversion = Conversion(100, 100);
        FakeHost host;
        host.handOutNoImage = c.noImage;
        host.blankBitsPerPixel = c.bitsPerPixel;
        ASSERT_EQ(conversion->Run(host), 0u);
        EXPECT_EQ(conversion->CharGrid(), reference->CharGrid());
        EXPECT_EQ(host.positions, referenceHost.positions);
        const BYTE* bits = host.output->accessPixels();
        const size_t size = static_cast<size_t>(host.output->getScanWidth()) * 100;
        // Every byte still holds the fill from CreateBlankOutputImage, so the worker wrote no
        // pixel. Matching and progress still match the reference run.
        EXPECT_EQ(std::count(bits, bits + size, FakeHost::kUntouched), static_cast<long>(size));
    }
}

} // namespace
