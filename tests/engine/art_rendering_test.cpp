/*
 * Tests that a conversion draws its chosen characters into the output picture correctly in each
 * art mode, and that a framed photograph converts to plausible art. The fixture builds a 10-pixel
 * glyph set and converts a generated 96x60 picture through TestConversion and FakeHost. It then
 * walks every pixel of every cell in the output and compares it with the glyph bitmap of that
 * cell's character and with the cell's colour. A glyph byte of 0 counts as ink throughout. The
 * end-to-end test recomputes each cell's average colour and grey level from the picture itself and
 * checks the character grid against them.
 */
#include "engine/glyph_set.h"
#include "fake_host.h"
#include "test_conversion.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Gives neighbouring pixels different colours so that cells differ; e.g. (x=10, y=5) gives level
// (70+65)%256 = 135 and RGB(135, 120, 50).
COLORREF Waves(int x, int y) {
    const BYTE level = static_cast<BYTE>((x * 7 + y * 13) % 256);
    return RGB(level, static_cast<BYTE>(255 - level), static_cast<BYTE>((x * y) % 256));
}

class ArtRenderingTest : public ::testing::Test {
protected:
    void SetUp() override { glyphs.Build(10); }

    void Convert(ArtMode mode) {
        conversion = std::make_unique<TestConversion>(&glyphs, MakePicture(96, 60, Waves), mode);
        conversion->Job().threshold = 0.1;
        // EXPECT rather than ASSERT, so a failed run is reported but the calling test still
        // inspects the grids.
        EXPECT_EQ(conversion->Run(host), 0u);
    }

    // Counts the zero bytes of the glyph's width-by-height bitmap, the same ink rule the
    // black-and-white test applies per pixel.
    int InkCount(BYTE code) const {
        const int size = glyphs.m_nGlyphWidth[code] * glyphs.m_nGlyphHeight[code];
        return static_cast<int>(
            std::count(glyphs.m_pGlyphBits[code], glyphs.m_pGlyphBits[code] + size, 0));
    }

    // The glyph copy is cut at the character's advance, the cell only at the cell's edge,
    // so a character that reaches past its advance shows a pixel or two more in the cell.
    void ExpectInkOf(int drawn, BYTE code) const {
        // The accepted range is the glyph's own ink count up to three pixels more.
        EXPECT_GE(drawn, InkCount(code)) << "'" << code << "'";
        EXPECT_LE(drawn, InkCount(code) + 3) << "'" << code << "'";
    }

    // Calls check(k, code, colour, pixel) for every pixel of every cell.
    template <class Check> void ForEachCellPixel(Check check) const {
        // Cells take the size of the space glyph, as MakeConversionJob gives them.
        const int cw = glyphs.m_nGlyphWidth[' '];
        const int ch = glyphs.m_nGlyphHeight[' '];
        const int cols = conversion->Cols();
        for (int k = 0; k < cols * conversion->Rows(); ++k) {
            // Cell k lies at column k%cols and row k/cols; e.g. with cols 12 and cw 8, k = 14
            // starts at x = 16, y = ch.
            const int x = k % cols * cw;
            const int y = k / cols * ch;
            for (int j = 0; j < ch; ++j) {
                for (int i = 0; i < cw; ++i) {
                    // i and j are the pixel's place within the cell, counted from its top left.
                    check(k, i, j, host.OutputPixel(x + i, y + j));
                }
            }
        }
    }

    CGlyphSet glyphs;
    std::unique_ptr<TestConversion> conversion;
    FakeHost host;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(ArtRenderingTest, BlackAndWhiteCopiesEachGlyphIntoItsCell) {
    Convert(ArtMode::BlackAndWhite);
    const std::string chars = conversion->CharGrid();
    // More than three distinct characters, so the comparison covers more than blanks and one or
    // two glyphs.
    ASSERT_GT(std::set<char>(chars.begin(), chars.end()).size(), 3u);
    const int cw = glyphs.m_nGlyphWidth[' '];
    ForEachCellPixel([&](int k, int i, int j, COLORREF pixel) {
        const BYTE code = static_cast<BYTE>(chars[k]);
        // The glyph bits are read row by row with the cell width as the row length.
        const bool ink = glyphs.m_pGlyphBits[code][j * cw + i] == 0;
        ASSERT_EQ(pixel, ink ? RGB(0, 0, 0) : kWhite) << "cell " << k << " '" << code << "'";
    });
}

TEST_F(ArtRenderingTest, SparseColourDrawsTheCharacterInTheCellColourOnWhite) {
    Convert(ArtMode::SparseColor);
    const std::string chars = conversion->CharGrid();
    const std::vector<DWORD> colors = conversion->ColorGrid();
    std::vector<int> inked(chars.size(), 0);
    ForEachCellPixel([&](int k, int, int, COLORREF pixel) {
        // Each pixel is either white paper or the cell's own colour; inked then counts the
        // coloured ones.
        ASSERT_TRUE(pixel == kWhite || pixel == colors[k]) << k;
        inked[k] += pixel != kWhite;
    });
    for (size_t k = 0; k < chars.size(); ++k) {
        ExpectInkOf(inked[k], static_cast<BYTE>(chars[k]));
    }
}

TEST_F(ArtRenderingTest, DenseColourDrawsAWhiteCharacterOnTheCellColour) {
    Convert(ArtMode::DenseColor);
    const std::string chars = conversion->CharGrid();
    const std::vector<DWORD> colors = conversion->ColorGrid();
    std::vector<int> white(chars.size(), 0);
    ForEachCellPixel([&](int k, int, int, COLORREF pixel) {
        ASSERT_TRUE(pixel == kWhite || pixel == colors[k]) << k;
        // A white pixel counts as the character only where the cell colour is not white, since on
        // a white cell the character cannot be told from its background.
        white[k] += pixel == kWhite && colors[k] != kWhite;
    });
    for (size_t k = 0; k < chars.size(); ++k) {
        ExpectInkOf(white[k], static_cast<BYTE>(chars[k]));
    }
}

// A photograph in a frame, white above and at the sides, black below, converted as the dialog
// starts out: text height 9, threshold 0.300, every character allowed.
TEST(EndToEnd, PhotographGivesPlausibleArt) {
    fipImage photo;
    ASSERT_TRUE(photo.load(TestDataPath("chelsea.png").c_str()));
    // 24 bits, so each pixel is the three bytes read at 3 * px below.
    ASSERT_TRUE(photo.convertTo24Bits());
    const int margin = 36;
    const int width = static_cast<int>(photo.getWidth()) + 2 * margin;
    const int height = static_cast<int>(photo.getHeight()) + 2 * margin;
    const int photoHeight = static_cast<int>(photo.getHeight());
    fipImage framed = MakePicture(width, height, [&](int x, int y) {
        const int px = x - margin, py = y - margin;
        // Tested before the sides, so the bottom corners of the frame are black as well.
        if (py >= photoHeight) {
            return RGB(0, 0, 0);
        }
        if (px < 0 || py < 0 || px >= static_cast<int>(photo.getWidth())) {
            return kWhite;
        }
        // FreeImage stores rows bottom-up, so row py from the top is scan line photoHeight - 1 -
        // py; the bytes are blue, green, red, hence the reversed order into RGB.
        const BYTE* pixel = photo.getScanLine(photoHeight - 1 - py) + 3 * px;
        return RGB(pixel[2], pixel[1], pixel[0]);
    });
    CGlyphSet glyphs;
    glyphs.Build(9);
    TestConversion conversion(&glyphs, framed, ArtMode::BlackAndWhite);
    FakeHost host;
    ASSERT_EQ(conversion.Run(host), 0u);

    const int cw = glyphs.m_nGlyphWidth[' '];
    const int ch = glyphs.m_nGlyphHeight[' '];
    const int cols = conversion.Cols();
    // The grid holds whole cells only; leftover columns and rows are dropped.
    ASSERT_EQ(cols, width / cw);
    ASSERT_EQ(conversion.Rows(), height / ch);
    const std::string chars = conversion.CharGrid();
    const std::vector<DWORD> colors = conversion.ColorGrid();
    int whiteCells = 0, blackCells = 0, darkCells = 0, darkWithCharacter = 0;
    for (int r = 0; r < conversion.Rows(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = r * cols + c;
            unsigned long sums[3] = {}, greySum = 0;
            bool allWhite = true;
            for (int y = r * ch; y < (r + 1) * ch; ++y) {
                for (int x = c * cw; x < (c + 1) * cw; ++x) {
                    const BYTE* pixel = framed.getScanLine(height - 1 - y) + 3 * x;
                    for (int i = 0; i < 3; ++i) {
                        sums[i] += pixel[i];
                    }
                    // The conversion's grey copy has one byte per pixel, stored bottom-up like the
                    // colour picture.
                    const BYTE grey = conversion.grey.getScanLine(height - 1 - y)[x];
                    greySum += grey;
                    allWhite = allWhite && grey == 255;
                }
            }
            const unsigned long n = static_cast<unsigned long>(cw) * ch;
            // The colour must be the per-channel mean truncated to a whole number; sums holds
            // blue, green, red in that order.
            ASSERT_EQ(colors[k], RGB(static_cast<BYTE>(sums[2] / n), static_cast<BYTE>(sums[1] / n),
                                     static_cast<BYTE>(sums[0] / n)))
                << "cell " << c << "," << r;
            if (allWhite) {
                ++whiteCells;
                EXPECT_EQ(chars[k], ' ') << "white cell " << c << "," << r;
            }
            if (greySum == 0) {
                // Every candidate ties at 1.0 on black, and the lowest code wins.
                ++blackCells;
                EXPECT_EQ(chars[k], '0') << "black cell " << c << "," << r;
            } else if (greySum / n < 60) {
                ++darkCells;
                darkWithCharacter += chars[k] != ' ';
            }
        }
    }
    EXPECT_GT(whiteCells, 100);
    EXPECT_GT(blackCells, 50);
    ASSERT_GT(darkCells, 20);
    // Dark fur is textured: a cell takes a character where its texture follows a glyph's.
    EXPECT_GE(darkWithCharacter * 10, darkCells * 4) << darkWithCharacter << " of " << darkCells;
    EXPECT_GE(std::set<char>(chars.begin(), chars.end()).size(), 20u);
}

} // namespace
