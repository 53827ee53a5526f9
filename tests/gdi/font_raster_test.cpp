#include "platform/gdi/font_raster.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using gdi_detail::FontRaster;
using gdi_detail::GlyphRaster;

std::vector<std::tuple<int, int, int>> Ink(const GlyphRaster& glyph) {
    std::vector<std::tuple<int, int, int>> runs;
    for (const auto& run : glyph.ink) {
        runs.emplace_back(run.y, run.x0, run.x1);
    }
    return runs;
}

// At every text size, and at two other heights where the baseline must be moved to keep
// the ink in: one advance for all 256 codes, and no ink of a character that the matching
// may choose ('0' to 'y') outside the rows of the cell, where it would be lost.
TEST(FontRaster, EveryCodeTakesOneCellAndMatchedInkStaysInIt) {
    for (int height : {6, 7, 8, 9, 10, 12, 15, 22, 17, 37}) {
        SCOPED_TRACE(height);
        const auto font = FontRaster::Load(height);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->CellHeight(), height);
        const int advance = font->Glyph(' ').advance;
        EXPECT_GT(advance, 0);
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(font->Glyph(static_cast<BYTE>(code)).advance, advance) << code;
        }
        for (int code = '0'; code <= 'y'; ++code) {
            const GlyphRaster& glyph = font->Glyph(static_cast<BYTE>(code));
            EXPECT_FALSE(glyph.ink.empty()) << code;
            for (const auto& run : glyph.ink) {
                EXPECT_GE(run.y, 0) << static_cast<char>(code);
                EXPECT_LT(run.y, height) << static_cast<char>(code);
            }
        }
    }
}

// Control codes have no glyph in the face: each shows its missing-glyph box.
TEST(FontRaster, CodesWithoutAGlyphShowTheMissingGlyphBox) {
    const auto font = FontRaster::Load(15);
    ASSERT_NE(font, nullptr);
    const auto box = Ink(font->Glyph(0));
    EXPECT_FALSE(box.empty());
    EXPECT_NE(box, Ink(font->Glyph('0')));
    for (int code : {1, 9, 31, 127, 128, 159}) {
        EXPECT_EQ(Ink(font->Glyph(static_cast<BYTE>(code))), box) << code;
    }
}

} // namespace
