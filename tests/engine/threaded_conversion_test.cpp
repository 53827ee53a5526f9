// The conversion on several threads gives what the plain, one-cell-at-a-time way gives: the
// reference matcher's characters, every cell's colour, the art drawn cell by cell on one
// surface and the bar's positions in row order, whatever the number of threads, and a
// cancel leaves what it leaves on one thread.
#include "engine/block_statistics.h"
#include "engine/glyph_set.h"
#include "engine/top_down_rows.h"
#include "fake_host.h"
#include "reference_art.h"
#include "reference_matcher.h"
#include "test_conversion.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kThreadCounts[] = {1, 2, 8};
constexpr ArtMode kEveryMode[] = {ArtMode::BlackAndWhite, ArtMode::SparseColor,
                                  ArtMode::DenseColor};

// A test photograph at a text height that cuts it into a few dozen rows of cells.
struct Photograph {
    const char* file;
    int textHeight;
};
constexpr Photograph kPhotographs[] = {{"chelsea.png", 7}, {"coffee.png", 6}};

// What the plain way gives for one photograph.
struct Reference {
    std::unique_ptr<CGlyphSet> glyphs;
    fipImage picture;
    int rows = 0;
    std::string chars;
    std::vector<DWORD> colors;
    std::vector<int> positions;
    std::map<ArtMode, std::vector<BYTE>> art;
};

Reference MakeReference(const Photograph& photograph) {
    Reference reference;
    reference.glyphs = std::make_unique<CGlyphSet>();
    reference.glyphs->Build(photograph.textHeight);
    const CGlyphSet& glyphs = *reference.glyphs;
    if (!reference.picture.load(TestDataPath(photograph.file).c_str()) ||
        !reference.picture.convertTo24Bits()) {
        return reference;
    }
    TestConversion conversion(&glyphs, reference.picture, ArtMode::BlackAndWhite);
    const ConversionJob& job = conversion.Job();
    const TopDownRows grey = ReadTopDown(&conversion.grey, 8);
    const TopDownRows color = ReadTopDown(&conversion.color, 32);
    const int cw = job.nCellWidth;
    const int ch = job.nCellHeight;
    reference.rows = job.nRows;
    for (int r = 0; r < job.nRows; ++r) {
        for (int c = 0; c < job.nCols; ++c) {
            const int code =
                ReferenceMatch(grey.pTop, grey.nPitch, grey.nWidth, grey.nHeight, c * cw, r * ch,
                               job.selection.data(), glyphs, job.threshold);
            reference.chars += code < 0 ? ' ' : static_cast<char>(code);
            COLORREF average = 0;
            BlockAverageColor(color.pTop, color.nPitch, color.nHeight, c * cw, r * ch, (c + 1) * cw,
                              (r + 1) * ch, &average);
            reference.colors.push_back(average);
        }
    }
    reference.positions = ReferencePositions(job.nHeight, ch, job.nRows);
    for (ArtMode mode : kEveryMode) {
        reference.art[mode] =
            ReferenceArt(glyphs, mode, job.nWidth, job.nHeight, reference.chars, reference.colors);
    }
    return reference;
}

class ThreadedConversionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_references = new std::vector<Reference>;
        for (const Photograph& photograph : kPhotographs) {
            s_references->push_back(MakeReference(photograph));
        }
    }
    static void TearDownTestSuite() {
        delete s_references;
        s_references = nullptr;
    }

    void SetUp() override {
        for (const Reference& reference : *s_references) {
            ASSERT_TRUE(reference.picture.isValid()) << "a test photograph did not load";
        }
    }

    // A conversion of the reference's photograph on threads threads.
    static std::unique_ptr<TestConversion> Conversion(const Reference& reference, ArtMode mode,
                                                      int threads) {
        auto conversion =
            std::make_unique<TestConversion>(reference.glyphs.get(), reference.picture, mode);
        conversion->Job().nThreads = threads;
        return conversion;
    }

    static std::vector<BYTE> Art(const FakeHost& host) {
        const BYTE* bits = host.output->accessPixels();
        return {bits,
                bits + static_cast<size_t>(host.output->getScanWidth()) * host.output->getHeight()};
    }

    // Every pixel white; the fourth byte of each is no colour's.
    static bool ArtIsWhite(const FakeHost& host) {
        const std::vector<BYTE> art = Art(host);
        for (size_t i = 0; i < art.size(); ++i) {
            if (i % 4 != 3 && art[i] != 0xFF) {
                return false;
            }
        }
        return true;
    }

    static std::vector<DWORD> ColorsUpTo(const Reference& reference, int lastRow) {
        const size_t cols = reference.chars.size() / reference.rows;
        std::vector<DWORD> colors = reference.colors;
        std::fill(colors.begin() + static_cast<long>(cols * (lastRow + 1)), colors.end(), 0);
        return colors;
    }

    static std::vector<Reference>* s_references;
};

std::vector<Reference>* ThreadedConversionTest::s_references = nullptr;

TEST_F(ThreadedConversionTest, EveryThreadCountGivesThePlainResults) {
    for (const Reference& reference : *s_references) {
        for (ArtMode mode : kEveryMode) {
            for (int threads : kThreadCounts) {
                SCOPED_TRACE(testing::Message()
                             << "rows " << reference.rows << ", mode " << static_cast<int>(mode)
                             << ", threads " << threads);
                auto conversion = Conversion(reference, mode, threads);
                FakeHost host;
                ASSERT_EQ(conversion->Run(host), 0u);
                EXPECT_EQ(conversion->CharGrid(), reference.chars);
                EXPECT_EQ(conversion->ColorGrid(), reference.colors);
                EXPECT_EQ(host.positions, reference.positions);
                EXPECT_TRUE(Art(host) == reference.art.at(mode));
                EXPECT_EQ(host.output->pixelGeneration(), 1u);
            }
        }
    }
}

// Pressed while the first, a middle and the last row of either pass is worked. In matching
// the matches are dropped and only the colours of the rows reported up to the cancel stay,
// though other threads may have measured later rows already; in drawing the bar runs on to
// its last position and the grids are complete. The art is white either way.
TEST_F(ThreadedConversionTest, CancelAtTheFirstAMiddleAndTheLastRowOfEitherPass) {
    for (const Reference& reference : *s_references) {
        const int rows = reference.rows;
        for (int report : {1, rows / 2, rows, rows + 1, rows + rows / 2, 2 * rows}) {
            std::vector<int> positions = reference.positions;
            std::string chars = reference.chars;
            std::vector<DWORD> colors = reference.colors;
            if (report <= rows) {
                positions.erase(positions.begin() + report, positions.begin() + rows);
                chars.assign(chars.size(), ' ');
                colors = ColorsUpTo(reference, report - 1);
            }
            for (ArtMode mode : kEveryMode) {
                for (int threads : kThreadCounts) {
                    SCOPED_TRACE(testing::Message()
                                 << "rows " << rows << ", report " << report << ", mode "
                                 << static_cast<int>(mode) << ", threads " << threads);
                    auto conversion = Conversion(reference, mode, threads);
                    FakeHost host;
                    host.cancelFromReport = report;
                    ASSERT_EQ(conversion->Run(host), 0u);
                    EXPECT_EQ(host.positions, positions);
                    EXPECT_EQ(conversion->CharGrid(), chars);
                    EXPECT_EQ(conversion->ColorGrid(), colors);
                    EXPECT_TRUE(ArtIsWhite(host));
                }
            }
        }
    }
}

} // namespace
