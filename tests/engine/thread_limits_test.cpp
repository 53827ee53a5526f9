// How many threads a conversion runs on: no more than the processors it may run on unless a
// test asks, and a conversion whose threads cannot be started still runs through.
#include "affinity_mask.h"
#include "engine/band_pass.h"
#include "engine/glyph_set.h"
#include "fake_host.h"
#include "platform/image_view/row_bands.h"
#include "platform/processors.h"
#include "test_conversion.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace {

TEST(ThreadLimits, ProcessorsAreThoseTheAffinityMaskAllows) {
    const int all = UsableProcessorCount();
    EXPECT_GE(all, 1);
    EXPECT_EQ(PassThreads(0), all);
    AffinityMask mask;
    ASSERT_TRUE(mask.Read());
    EXPECT_EQ(mask.Count(), all);
    ASSERT_TRUE(mask.Narrow(1));
    EXPECT_EQ(UsableProcessorCount(), 1);
    EXPECT_EQ(PassThreads(0), 1);
    // The test setting is not capped by the processors.
    EXPECT_EQ(PassThreads(8), 8);
    // The image view's bands count the same processors.
    EXPECT_EQ(row_bands::BandCount(int64_t{1} << 30, 1000), 1);
    if (all >= 2) {
        ASSERT_TRUE(mask.Narrow(2));
        EXPECT_EQ(UsableProcessorCount(), 2);
        EXPECT_EQ(PassThreads(0), 2);
    }
    mask.Restore();
    EXPECT_EQ(UsableProcessorCount(), all);
}

COLORREF Checks(int x, int y) {
    const BYTE level = ((x / 5 + y / 3) % 3) * 100;
    return RGB(level, static_cast<BYTE>(x), static_cast<BYTE>(255 - level));
}

// Exit code of the child: 0 when the conversion on eight threads, none of which could be
// started, gave the results of one on this thread alone.
int ConvertWithoutThreads(const CGlyphSet& glyphs, const fipImage& picture) {
    TestConversion alone(&glyphs, picture, ArtMode::DenseColor);
    alone.Job().nThreads = 1;
    FakeHost aloneHost;
    alone.Run(aloneHost);

    // Root may start threads past any limit: the child gives up root first.
    if (geteuid() == 0 && setuid(65534) != 0) {
        return 2;
    }
    const rlimit none = {0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) {
        return 3;
    }
    try {
        std::thread probe([] {});
        probe.join();
        return 4; // the limit did not hold
    } catch (const std::system_error&) {
    }
    TestConversion eight(&glyphs, picture, ArtMode::DenseColor);
    eight.Job().nThreads = 8;
    FakeHost eightHost;
    if (eight.Run(eightHost) != 0) {
        return 5;
    }
    const size_t bytes =
        static_cast<size_t>(aloneHost.output->getScanWidth()) * picture.getHeight();
    const bool same =
        eight.CharGrid() == alone.CharGrid() && eight.ColorGrid() == alone.ColorGrid() &&
        eightHost.positions == aloneHost.positions &&
        std::equal(aloneHost.output->accessPixels(), aloneHost.output->accessPixels() + bytes,
                   eightHost.output->accessPixels());
    return same ? 0 : 6;
}

TEST(ThreadLimits, ThreadsThatCannotStartLeaveTheirRowsToTheOthers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CGlyphSet glyphs;
    glyphs.Build(7);
    const fipImage picture = MakePicture(300, 200, Checks);
    EXPECT_EXIT(std::_Exit(ConvertWithoutThreads(glyphs, picture)), testing::ExitedWithCode(0), "");
}

} // namespace
