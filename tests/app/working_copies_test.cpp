// The working copies made straight from the input equal a whole-image copy converted in
// place: same size, depth, header, palette and pixels.
#include "app/working_copies.h"
#include "app/working_copy_reserve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The reference: a whole-image copy, then the conversion in place.
fipWinImage CopiedThenConverted(const fipWinImage& input, bool grey) {
    fipWinImage copy(FIT_BITMAP);
    input.copySubImage(copy, 0, 0, static_cast<int>(input.getWidth()),
                       static_cast<int>(input.getHeight()));
    if (!(grey ? copy.convertToGrayscale() : copy.convertTo32Bits())) {
        return fipWinImage(FIT_BITMAP);
    }
    return copy;
}

// The first row whose bytes differ, or -1.
int FirstDifferentRow(const fipImage& a, const fipImage& b) {
    const unsigned lineBytes = a.getLine();
    for (unsigned y = 0; y < a.getHeight(); ++y) {
        if (std::memcmp(a.getScanLine(y), b.getScanLine(y), lineBytes) != 0) {
            return static_cast<int>(y);
        }
    }
    return -1;
}

void ExpectSameImage(const fipImage& made, const fipImage& expected) {
    ASSERT_TRUE(expected.isValid());
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(made.getImageType(), expected.getImageType());
    ASSERT_EQ(made.getBitsPerPixel(), expected.getBitsPerPixel());
    ASSERT_EQ(made.getWidth(), expected.getWidth());
    ASSERT_EQ(made.getHeight(), expected.getHeight());
    EXPECT_EQ(made.getScanWidth(), expected.getScanWidth());
    EXPECT_EQ(std::memcmp(made.getInfoHeader(), expected.getInfoHeader(), sizeof(BITMAPINFOHEADER)),
              0);
    FIBITMAP* madeBitmap = const_cast<fipImage&>(made);
    FIBITMAP* expectedBitmap = const_cast<fipImage&>(expected);
    EXPECT_EQ(FreeImage_GetRedMask(madeBitmap), FreeImage_GetRedMask(expectedBitmap));
    EXPECT_EQ(FreeImage_GetGreenMask(madeBitmap), FreeImage_GetGreenMask(expectedBitmap));
    EXPECT_EQ(FreeImage_GetBlueMask(madeBitmap), FreeImage_GetBlueMask(expectedBitmap));
    EXPECT_EQ(FreeImage_IsTransparent(madeBitmap), FreeImage_IsTransparent(expectedBitmap));
    ASSERT_EQ(made.getPaletteSize(), expected.getPaletteSize());
    if (made.getPaletteSize() > 0) {
        EXPECT_EQ(std::memcmp(made.getPalette(), expected.getPalette(), made.getPaletteSize()), 0);
    }
    EXPECT_EQ(FirstDifferentRow(made, expected), -1);
}

void ExpectBothCopiesAsConvertedCopies(const fipWinImage& input) {
    const WorkingCopies copies = MakeWorkingCopies(input);
    EXPECT_TRUE(copies.IsComplete());
    {
        SCOPED_TRACE("grey");
        ExpectSameImage(*copies.grey, CopiedThenConverted(input, true));
    }
    {
        SCOPED_TRACE("32 bits");
        ExpectSameImage(*copies.color, CopiedThenConverted(input, false));
    }
}

// Every 24-bit colour once, 4096 x 4096: red and green from the column, blue from the row.
fipWinImage AllColours(unsigned bpp) {
    fipWinImage image(FIT_BITMAP, 4096, 4096, bpp);
    const unsigned bytes = bpp / 8;
    for (unsigned y = 0; y < 4096; ++y) {
        BYTE* pixel = image.getScanLine(y);
        for (unsigned x = 0; x < 4096; ++x, pixel += bytes) {
            const unsigned colour = y * 4096 + x;
            pixel[FI_RGBA_RED] = static_cast<BYTE>(colour >> 16);
            pixel[FI_RGBA_GREEN] = static_cast<BYTE>(colour >> 8);
            pixel[FI_RGBA_BLUE] = static_cast<BYTE>(colour);
            if (bytes == 4) {
                pixel[FI_RGBA_ALPHA] = static_cast<BYTE>(x * 7 + y);
            }
        }
    }
    return image;
}

// Large enough to be converted in bands on several threads.
TEST(WorkingCopies, EveryColourGivesTheLibrarysGreyAt24And32Bits) {
    for (unsigned bpp : {24u, 32u}) {
        SCOPED_TRACE(bpp);
        ExpectBothCopiesAsConvertedCopies(AllColours(bpp));
    }
}

// Pixel bytes from a fixed pseudo-random sequence.
void FillBytes(fipImage& image) {
    unsigned state = 12345;
    for (unsigned y = 0; y < image.getHeight(); ++y) {
        BYTE* line = image.getScanLine(y);
        for (unsigned i = 0; i < image.getLine(); ++i) {
            state = state * 1103515245u + 12345u;
            line[i] = static_cast<BYTE>(state >> 16);
        }
    }
}

struct OtherInput {
    const char* name;
    std::function<fipWinImage()> make;
};

fipWinImage Filled(unsigned width, unsigned height, unsigned bpp) {
    fipWinImage image(FIT_BITMAP, width, height, bpp);
    FillBytes(image);
    return image;
}

fipWinImage ColourPaletteWithTransparency() {
    fipWinImage image = Filled(37, 23, 8);
    RGBQUAD* palette = image.getPalette();
    for (unsigned i = 0; i < 256; ++i) {
        palette[i] = RGBQUAD{static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i),
                             static_cast<BYTE>(i * 11), 0};
    }
    BYTE alpha[256];
    for (unsigned i = 0; i < 256; ++i) {
        alpha[i] = static_cast<BYTE>(i * 5);
    }
    image.setTransparencyTable(alpha, 256);
    return image;
}

fipWinImage Photograph(const char* file) {
    fipWinImage image;
    const char* folder = std::getenv("GC_TEST_DATA");
    const std::string path = std::string(folder != nullptr ? folder : "tests/data") + "/" + file;
    image.load(path.c_str());
    return image;
}

TEST(WorkingCopies, OtherDepthsAndPhotographsGiveTheConvertedCopies) {
    const OtherInput inputs[] = {
        {"photograph", [] { return Photograph("chelsea.png"); }},
        {"24 bits, padded rows", [] { return Filled(33, 17, 24); }},
        {"32 bits, odd width", [] { return Filled(31, 9, 32); }},
        {"8-bit grey", [] { return Filled(41, 13, 8); }},
        {"8-bit colour palette with transparency", ColourPaletteWithTransparency},
        {"4 bits", [] { return Filled(19, 7, 4); }},
        {"1 bit", [] { return Filled(45, 11, 1); }},
        {"16 bits", [] { return Filled(21, 5, 16); }},
        {"one pixel", [] { return Filled(1, 1, 24); }},
    };
    for (const OtherInput& input : inputs) {
        SCOPED_TRACE(input.name);
        const fipWinImage image = input.make();
        ASSERT_TRUE(image.isValid());
        ExpectBothCopiesAsConvertedCopies(image);
    }
}

TEST(WorkingCopies, AnEmptyInputGivesEmptyCopies) {
    EXPECT_FALSE(HasTrueColour(fipWinImage()));
    const WorkingCopies copies = MakeWorkingCopies(fipWinImage());
    EXPECT_FALSE(copies.IsComplete());
    EXPECT_FALSE(copies.grey->isValid());
    EXPECT_FALSE(copies.color->isValid());
}

// Copies kept from a conversion are filled again by the next input of their size, whatever
// they held, and give what new copies give; another size gets new copies.
TEST(WorkingCopies, SpareCopiesOfTheSizeAreFilledAgain) {
    for (unsigned bpp : {24u, 32u}) {
        SCOPED_TRACE(bpp);
        const fipWinImage first = Filled(33, 17, bpp);
        EXPECT_TRUE(HasTrueColour(first));
        EXPECT_FALSE(HasTrueColour(Filled(33, 17, 8)));
        const fipWinImage second = Photograph("chelsea.png");
        WorkingCopies spare = MakeWorkingCopies(Filled(second.getWidth(), second.getHeight(), 32));
        ASSERT_TRUE(spare.Fits(second.getWidth(), second.getHeight()));
        const BYTE* greyPixels = spare.grey->accessPixels();
        const BYTE* colorPixels = spare.color->accessPixels();
        const WorkingCopies again = MakeWorkingCopies(second, std::move(spare));
        EXPECT_EQ(again.grey->accessPixels(), greyPixels);
        EXPECT_EQ(again.color->accessPixels(), colorPixels);
        ExpectSameImage(*again.grey, CopiedThenConverted(second, true));
        ExpectSameImage(*again.color, CopiedThenConverted(second, false));

        const WorkingCopies resized = MakeWorkingCopies(first, MakeWorkingCopies(second));
        ExpectSameImage(*resized.grey, CopiedThenConverted(first, true));
        ExpectSameImage(*resized.color, CopiedThenConverted(first, false));
    }
}

// The reserve hands out copies of the prepared size, ready or stopped half-way, and keeps
// what a conversion gives back; a new size replaces them.
TEST(WorkingCopyReserve, HandsOutCopiesOfThePreparedSize) {
    CWorkingCopyReserve reserve;
    EXPECT_FALSE(reserve.Take().IsComplete());
    reserve.Prepare(4000, 3000);
    WorkingCopies copies = reserve.Take(); // at once: the thread is stopped wherever it is
    ASSERT_TRUE(copies.Fits(4000, 3000));
    const BYTE* pixels = copies.color->accessPixels();
    reserve.Keep(std::move(copies));
    reserve.Prepare(4000, 3000);
    EXPECT_EQ(reserve.Take().color->accessPixels(), pixels) << "kept copies fit already";

    reserve.Prepare(640, 480);
    reserve.Prepare(641, 480);
    EXPECT_TRUE(reserve.Take().Fits(641, 480));
    reserve.Prepare(4000, 3000);
    reserve.Release();
    EXPECT_FALSE(reserve.Take().IsComplete());
}

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// Polls until done() holds, for at most ten seconds.
bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Raises its flag when the thread that made it ends.
struct ThreadEndMark {
    std::atomic<bool>* ended = nullptr;
    ~ThreadEndMark() {
        if (ended != nullptr) {
            ended->store(true);
        }
    }
};

// Watches the reserve's page toucher through its look hook: where in a block it looks at
// the stop flag, and when its thread has ended. When asked to, holds it at its first look
// 2 MB or more into a block until the flag is raised.
class ToucherWatch {
public:
    explicit ToucherWatch(bool hold) : m_hold(hold) {}

    CWorkingCopyReserve::LookHook Hook() {
        return [this](std::size_t offset, const std::atomic<bool>& stop) { OnLook(offset, stop); };
    }
    bool WaitUntilHeld() const {
        return PollUntil([this] { return m_held.load(); });
    }
    bool WaitUntilEnded() const {
        return PollUntil([this] { return m_ended.load(); });
    }
    bool Ended() const { return m_ended; }
    bool LetGoByTheFlag() const { return m_letGoByTheFlag; }
    std::vector<std::size_t> Looks() const {
        const std::lock_guard lock(m_mutex);
        return m_looks;
    }
    // The looks after the one that held the thread.
    std::vector<std::size_t> LooksAfterTheHold() const {
        const std::lock_guard lock(m_mutex);
        return {m_looks.begin() + static_cast<std::ptrdiff_t>(m_heldLooks), m_looks.end()};
    }

private:
    void OnLook(std::size_t offset, const std::atomic<bool>& stop) {
        thread_local ThreadEndMark mark;
        mark.ended = &m_ended;
        {
            const std::lock_guard lock(m_mutex);
            m_looks.push_back(offset);
            if (!m_hold || m_held || offset < 2 * kMegabyte) {
                return;
            }
            m_heldLooks = m_looks.size();
        }
        m_held = true;
        m_letGoByTheFlag = PollUntil([&stop] { return stop.load(); });
    }

    const bool m_hold;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_letGoByTheFlag{false};
    std::atomic<bool> m_ended{false};
    mutable std::mutex m_mutex;
    std::vector<std::size_t> m_looks;
    std::size_t m_heldLooks = 0;
};

// Left alone, the thread touches both blocks whole and looks at the stop flag at the start
// of every megabyte of each: stopping never waits for more than one megabyte.
TEST(WorkingCopyReserve, TheToucherLooksAtTheStopFlagEveryMegabyte) {
    ToucherWatch watch(false);
    CWorkingCopyReserve reserve(watch.Hook());
    reserve.Prepare(2000, 1500); // 12,000,000 and 3,000,000 bytes: neither whole megabytes
    ASSERT_TRUE(watch.WaitUntilEnded());
    const WorkingCopies copies = reserve.Take();
    ASSERT_TRUE(copies.Fits(2000, 1500));
    std::vector<std::size_t> expected;
    for (const std::size_t bytes : {copies.colorBytes, copies.greyBytes}) {
        for (std::size_t offset = 0; offset < bytes; offset += kMegabyte) {
            expected.push_back(offset);
        }
    }
    std::vector<std::size_t> looks = watch.Looks();
    std::sort(looks.begin(), looks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(looks, expected);
}

// Take stops the thread where it is, in the middle of a block, and returns only once the
// thread has ended; after the flag is raised the thread touches nothing more.
TEST(WorkingCopyReserve, TakeStopsTheToucherMidBlockAndWaitsForItsEnd) {
    ToucherWatch watch(true);
    CWorkingCopyReserve reserve(watch.Hook());
    reserve.Prepare(2000, 1500);
    ASSERT_TRUE(watch.WaitUntilHeld());
    const WorkingCopies copies = reserve.Take();
    EXPECT_TRUE(watch.Ended()) << "Take returned while the thread was still running";
    EXPECT_TRUE(watch.LetGoByTheFlag());
    EXPECT_TRUE(copies.Fits(2000, 1500));
    // A block not begun yet may still be looked at, at its first byte, before any touch.
    const std::vector<std::size_t> after = watch.LooksAfterTheHold();
    EXPECT_EQ(
        std::count_if(after.begin(), after.end(), [](std::size_t offset) { return offset > 0; }), 0)
        << "the thread went on touching after the flag was raised";
}

} // namespace
