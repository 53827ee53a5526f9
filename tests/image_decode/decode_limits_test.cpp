// The size and time bounds that decide which pictures are decoded at all.
#include <gtest/gtest.h>

#include "platform/image_decode/decode_limits.h"
#include "tests/image_decode/test_memory_limit.h"

namespace image_decode {
namespace {

TEST(DecodeLimits, PixelBoundFollowsTheMemoryAConversionNeeds) {
    EXPECT_EQ(PixelBoundForMemory(25 * 1000), 1000u);
    EXPECT_EQ(PixelBoundForMemory(24), 0u);
    // However much memory there is, a 32-bit colour copy's size must fit an int.
    EXPECT_EQ(PixelBoundForMemory(UINT64_MAX), std::uint64_t{INT_MAX / 4});
}

TEST(DecodeLimits, TheProcessLimitBoundsThePictures) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The test process runs under kTestAddressSpace (see the test main).
    EXPECT_LE(MaxConvertiblePixels(), kTestAddressSpace / kConversionBytesPerPixel);
#endif
    // Still room for a large ordinary photograph.
    EXPECT_GE(MaxConvertiblePixels(), 4000u * 4000u);
}

TEST(DecodeLimits, SizeMustFitTheBoundAndTheFile) {
    using enum SizeVerdict;
    struct Case {
        std::uint64_t width, height, bpp, fileBytes, maxPixels;
        SizeVerdict verdict;
    };
    const Case cases[] = {
        {4000, 4000, 24, 3'000'000, 16'000'000, kFits},
        {4000, 4001, 24, 3'000'000, 16'000'000, kTooLarge}, // one row beyond the bound
        {0, 10, 24, 1000, 1000, kImplausible},
        {10, 0, 24, 1000, 1000, kImplausible},
        {1ull << 32, 1, 8, 1ull << 40, UINT64_MAX, kTooLarge},
        {1ull << 31, 1ull << 31, 128, 1ull << 40, UINT64_MAX, kTooLarge},
        // An 18-byte file claiming a 875 x 842 colour picture has lost its pixels.
        {875, 842, 24, 18, 1u << 30, kImplausible},
        // A tiny file with a tiny picture is fine, however badly it compresses.
        {16, 16, 32, 0, 1u << 30, kFits},
        // A blank page compresses well, but not beyond what the formats can do.
        {4000, 4000, 24, 48'000'000 / 16384, 1u << 30, kFits},
        {4000, 4000, 24, 48'000'000 / 16384 - 1, 1u << 30, kImplausible},
        // A canvas the file does not store is bounded by its pixels alone.
        {60000, 60000, 0, 36, UINT64_MAX, kFits},
        {60000, 60000, 0, 36, 1u << 30, kTooLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeSize(c.width, c.height, c.bpp, c.fileBytes, c.maxPixels), c.verdict)
            << c.width << "x" << c.height << " from " << c.fileBytes << " bytes";
    }
}

TEST(DecodeLimits, TimeGrowsWithFileAndPicture) {
    const auto small = DecodeTimeLimit(1000, 100);
    EXPECT_GE(small, std::chrono::seconds(3));
    EXPECT_LT(small, std::chrono::seconds(4));
    EXPECT_GT(DecodeTimeLimit(100'000'000, 100), small + std::chrono::seconds(10));
    EXPECT_GT(DecodeTimeLimit(1000, 400'000'000), small + std::chrono::seconds(10));
}

} // namespace
} // namespace image_decode
