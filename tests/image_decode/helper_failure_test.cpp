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

    // Loads chelsea.png through the misbehaving helper; for the hanging cases the time
    // limit is cut to well under a second so that they end quickly.
    LoadStatus LoadMisbehaving(const char* mode, fipImage& image, bool shortTime = false) {
        setenv("GC_MISBEHAVE", mode, 1);
        DecodeLimits limits;
        limits.maxPixels = 1 << 24;
        limits.timeAdjustment = std::chrono::milliseconds(shortTime ? -2700 : 0);
        const auto start = Clock::now();
        const LoadStatus status = DecodeInHelper(
            GC_MISBEHAVING_HELPER, TestDataPath("chelsea.png").c_str(), limits, image);
        elapsed = Clock::now() - start;
        return status;
    }
    Clock::duration elapsed{};
};

TEST_F(HelperFailure, AWellBehavedAnswerLoads) {
    fipImage image;
    ASSERT_EQ(LoadMisbehaving("none", image), LoadStatus::kLoaded);
    fipImage expected;
    ASSERT_TRUE(expected.load(TestDataPath("chelsea.png").c_str()));
    ExpectSamePicture(image, expected);
}

// A helper stopped at the deadline ran out of time; one that crashed, crashed on the
// file; anything else it does wrong is its own failure.
TEST_F(HelperFailure, EveryWrongAnswerLoadsNothing) {
    struct Case {
        const char* mode;
        LoadStatus status;
        bool hangs;
    };
    const Case cases[] = {
        {"killed-mid-transfer", LoadStatus::kHelperFailed, false},
        {"stall-mid-transfer", LoadStatus::kOutOfTime, true},
        {"short-by-one-row", LoadStatus::kHelperFailed, false},
        {"wrong-width", LoadStatus::kHelperFailed, false},
        {"wrong-pixel-bytes", LoadStatus::kHelperFailed, false},
        {"huge-size", LoadStatus::kHelperFailed, false},
        {"trailing-byte", LoadStatus::kHelperFailed, false},
        {"crash-after-answer", LoadStatus::kDamaged, false},
        {"hang-after-answer", LoadStatus::kOutOfTime, true},
        {"fail-after-answer", LoadStatus::kHelperFailed, false},
        {"hang-silent", LoadStatus::kOutOfTime, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fipImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_EQ(LoadMisbehaving(c.mode, image, c.hangs), c.status);
        EXPECT_FALSE(image.isValid());
        EXPECT_LT(elapsed, std::chrono::seconds(2));
        // The helper was ended and reaped, whatever it did.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(HelperFailure, AMissingHelperLoadsNothing) {
    fipImage image;
    EXPECT_EQ(DecodeInHelper("/nonexistent/glyphcast-decode", TestDataPath("chelsea.png").c_str(),
                             DecodeLimits{1 << 24}, image),
              LoadStatus::kHelperFailed);
    EXPECT_FALSE(image.isValid());
}

} // namespace
} // namespace image_decode
