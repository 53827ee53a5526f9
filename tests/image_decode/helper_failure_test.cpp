// A helper that dies, stalls, hangs or answers wrongly: the load fails within its time,
// leaves no picture, no process and no descriptor behind.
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
    LoadStatus LoadMisbehaving(const char* mode, fipWinImage& image, bool shortTime = false) {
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

// The rows may start anywhere aligned in the memory file, as where the helper decoded
// straight into it.
TEST_F(HelperFailure, AWellBehavedAnswerLoads) {
    fipImage expected;
    ASSERT_TRUE(expected.load(TestDataPath("chelsea.png").c_str()));
    for (const char* mode : {"none", "rows-at-an-offset"}) {
        SCOPED_TRACE(mode);
        fipWinImage image;
        ASSERT_EQ(LoadMisbehaving(mode, image), LoadStatus::kLoaded);
        ExpectSamePicture(image, expected);
    }
}

// A helper stopped at the deadline ran out of time; one that crashed, crashed on the
// file; anything else it does wrong is its own failure. Every descriptor it sent is closed.
TEST_F(HelperFailure, EveryWrongAnswerLoadsNothing) {
    struct Case {
        const char* mode;
        LoadStatus status;
        bool hangs;
    };
    const Case cases[] = {
        {"killed-mid-answer", LoadStatus::kHelperFailed, false},
        {"stall-mid-answer", LoadStatus::kOutOfTime, true},
        {"hang-silent", LoadStatus::kOutOfTime, true},
        // The header lies about the picture's size, pitch or type.
        {"wrong-width", LoadStatus::kHelperFailed, false},
        {"wrong-pixel-bytes", LoadStatus::kHelperFailed, false},
        {"wider-pitch", LoadStatus::kHelperFailed, false},
        {"huge-size", LoadStatus::kHelperFailed, false},
        {"taller-than-pixels", LoadStatus::kHelperFailed, false},
        {"wrong-type", LoadStatus::kHelperFailed, false},
        {"header-changed", LoadStatus::kHelperFailed, false},
        // The pixels' memory does not hold the rows where it should, or could still change.
        {"short-by-one-row", LoadStatus::kHelperFailed, false},
        {"more-memory-than-rows", LoadStatus::kHelperFailed, false},
        {"rows-past-the-end", LoadStatus::kHelperFailed, false},
        {"rows-misaligned", LoadStatus::kHelperFailed, false},
        {"unsealed", LoadStatus::kHelperFailed, false},
        {"future-write-seal", LoadStatus::kHelperFailed, false},
        {"no-shrink-seal", LoadStatus::kHelperFailed, false},
        {"no-grow-seal", LoadStatus::kHelperFailed, false},
        // Descriptors: none, too many, in the wrong message, or of something else.
        {"no-fd", LoadStatus::kHelperFailed, false},
        {"two-fds", LoadStatus::kHelperFailed, false},
        {"many-fds", LoadStatus::kHelperFailed, false},
        {"fd-with-header", LoadStatus::kHelperFailed, false},
        {"plain-file-fd", LoadStatus::kHelperFailed, false},
        {"pipe-fd", LoadStatus::kHelperFailed, false},
        // A sound answer with more after it, or a helper that ends badly after it.
        {"trailing-message", LoadStatus::kHelperFailed, false},
        {"crash-after-answer", LoadStatus::kDamaged, false},
        {"hang-after-answer", LoadStatus::kOutOfTime, true},
        {"fail-after-answer", LoadStatus::kHelperFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const long descriptors = OpenDescriptorCount();
        fipWinImage image(FIT_BITMAP, 3, 3, 24);
        EXPECT_EQ(LoadMisbehaving(c.mode, image, c.hangs), c.status);
        EXPECT_FALSE(image.isValid());
        EXPECT_LT(elapsed, std::chrono::seconds(2));
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
        // The helper was ended and reaped, whatever it did.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(HelperFailure, AMissingHelperLoadsNothing) {
    fipWinImage image;
    EXPECT_EQ(DecodeInHelper("/nonexistent/glyphcast-decode", TestDataPath("chelsea.png").c_str(),
                             DecodeLimits{1 << 24}, image),
              LoadStatus::kHelperFailed);
    EXPECT_FALSE(image.isValid());
}

} // namespace
} // namespace image_decode
