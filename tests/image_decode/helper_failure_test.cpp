// A helper that dies, stalls, hangs or answers wrongly: the load fails within its time,
// leaves no picture and no process behind.
#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>

#include "platform/image_decode/decode_run.h"
#include "tests/image_decode/picture_support.h"

namespace image_decode {
namespace {

using Clock = std::chrono::steady_clock;

class HelperFailure : public testing::Test {
protected:
    void TearDown() override { unsetenv("GC_MISBEHAVE"); }

    // Loads chelsea.png through the misbehaving helper; for the failing cases the time
    // limit is cut to well under a second so that the hanging ones end quickly.
    bool LoadMisbehaving(const char* mode, fipImage& image, bool shortTime = true) {
        setenv("GC_MISBEHAVE", mode, 1);
        DecodeLimits limits;
        limits.maxPixels = 1 << 24;
        limits.timeAdjustment = std::chrono::milliseconds(shortTime ? -2700 : 0);
        const auto start = Clock::now();
        const bool ok = DecodeInHelper(GC_MISBEHAVING_HELPER, TestDataPath("chelsea.png").c_str(),
                                       limits, image);
        elapsed = Clock::now() - start;
        return ok;
    }
    Clock::duration elapsed{};
};

TEST_F(HelperFailure, AWellBehavedAnswerLoads) {
    fipImage image;
    ASSERT_TRUE(LoadMisbehaving("none", image, false));
    fipImage expected;
    ASSERT_TRUE(expected.load(TestDataPath("chelsea.png").c_str()));
    ExpectSamePicture(image, expected);
}

TEST_F(HelperFailure, EveryWrongAnswerLoadsNothing) {
    for (const char* mode :
         {"killed-mid-transfer", "stall-mid-transfer", "short-by-one-row", "wrong-width",
          "wrong-pixel-bytes", "huge-size", "trailing-byte", "crash-after-answer",
          "hang-after-answer", "fail-after-answer", "hang-silent"}) {
        SCOPED_TRACE(mode);
        fipImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_FALSE(LoadMisbehaving(mode, image));
        EXPECT_FALSE(image.isValid());
        EXPECT_LT(elapsed, std::chrono::seconds(2));
        // The helper was ended and reaped, whatever it did.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(HelperFailure, AMissingHelperLoadsNothing) {
    fipImage image;
    EXPECT_FALSE(DecodeInHelper("/nonexistent/glyphcast-decode",
                                TestDataPath("chelsea.png").c_str(), DecodeLimits{1 << 24}, image));
    EXPECT_FALSE(image.isValid());
}

} // namespace
} // namespace image_decode
