// The conversion on a worker thread while this thread plays the user-interface thread:
// it paints the output image as a pane would and presses Cancel while the art is drawn.
#include "engine/glyph_set.h"
#include "fake_host.h"
#include "test_conversion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

COLORREF Rings(int x, int y) {
    const BYTE level = static_cast<BYTE>(((x - 200) * (x - 200) + (y - 150) * (y - 150)) / 40);
    return RGB(level, static_cast<BYTE>(255 - level), static_cast<BYTE>(x));
}

// The worker holds at the first position of 60 or more until the other thread has pressed
// Cancel, so the press lands during the drawing however fast the drawing is.
class ThreadedHost : public FakeHost {
public:
    void SetProgressPos(int nPos) override {
        FakeHost::SetProgressPos(nPos);
        lastPosition.store(nPos);
        while (nPos >= 60 && !cancel.load()) {
            std::this_thread::yield();
        }
    }
    std::atomic<int> lastPosition{-1};
};

// Paints the output image as the pane does while the worker may write it: the blank image
// in its fill colour, without reading a pixel, until the pixels are marked changed.
unsigned Paint(ThreadedHost& host) {
    std::lock_guard<std::mutex> paneLock(host.outputMutex);
    if (!host.output || !host.output->isValid()) {
        return 0;
    }
    std::lock_guard<std::mutex> pixelLock(host.output->pixelLock());
    unsigned sum = host.output->pixelGeneration();
    if (sum == 0) {
        return sum;
    }
    const BYTE* bits = host.output->accessPixels();
    const size_t size = static_cast<size_t>(host.output->getScanWidth()) * host.output->getHeight();
    for (size_t i = 0; i < size; i += 64) {
        sum += bits[i];
    }
    return sum;
}

TEST(ConversionThreads, PaneIsPaintedAndCancelIsPressedWhileTheWorkerRuns) {
    CGlyphSet glyphs;
    glyphs.Build(7);
    for (ArtMode mode : {ArtMode::BlackAndWhite, ArtMode::DenseColor}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TestConversion reference(&glyphs, MakePicture(400, 300, Rings), mode);
        FakeHost referenceHost;
        ASSERT_EQ(reference.Run(referenceHost), 0u);

        TestConversion conversion(&glyphs, MakePicture(400, 300, Rings), mode);
        ThreadedHost host;
        std::atomic<UINT> exitCode{259};
        std::thread worker([&] { exitCode = conversion.Run(host); });
        unsigned painted = 0;
        while (exitCode == 259) {
            painted += Paint(host);
            if (host.lastPosition.load() >= 60) {
                host.cancel = true;
            }
            std::this_thread::yield();
        }
        worker.join();
        EXPECT_EQ(exitCode, 0u);
        (void)painted;
        // Cancelled while drawing: complete grids, white art.
        EXPECT_EQ(conversion.CharGrid(), reference.CharGrid());
        EXPECT_EQ(conversion.ColorGrid(), reference.ColorGrid());
        EXPECT_EQ(host.positions, referenceHost.positions);
        EXPECT_EQ(host.output->pixelGeneration(), 1u);
        for (unsigned y = 0; y < 300; y += 7) {
            for (unsigned x = 0; x < 400; x += 3) {
                ASSERT_EQ(host.OutputPixel(x, y), RGB(255, 255, 255));
            }
        }
    }
}

} // namespace
