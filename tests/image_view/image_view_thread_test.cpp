// The conversion worker drives the output pane from its own thread while the user-interface
// thread paints and fits it.
#include "dispatch_call.h"

#include "platform/image_view/image_view_factory.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using namespace image_view;

// Each round clears the pane and makes a blank image of 40..46 by 30..34, then fetches it through
// GetImage. A round counts as failed when the image is missing or its rows aren't tight.
void WorkerLoop(IDispatchTarget& pane, int rounds, std::atomic<int>& failures) {
    for (int round = 0; round < rounds; ++round) {
        const int width = 40 + round % 7;
        const int height = 30 + round % 5;
        pane.Invoke(kDispClearImage, {}, nullptr);
        pane.Invoke(kDispCreateBlankImage, {I4(width), I4(height), I4(-1)}, nullptr);
        DispatchValue result;
        pane.Invoke(kDispGetImage, {}, &result);
        // The address comes back whole in the 64-bit intVal, which is cast back to the image
        // pointer.
        auto* image = reinterpret_cast<fipWinImage*>(static_cast<intptr_t>(result.intVal));
        if (image == nullptr || image->getScanWidth() != 4u * width) {
            ++failures;
            continue;
        }
        std::lock_guard lock(image->pixelLock());
        std::memset(image->accessPixels(), round & 0xFF, image->getScanWidth() * height);
        image->markPixelsChanged();
    }
}

TEST(ImageViewThreads, WorkerCallsAreSafeAgainstPaintingAndFitting) {
    std::unique_ptr<QWidget> widget{CreateImageViewControl(nullptr)};
    widget->resize(160, 120);
    widget->show();
    IDispatchTarget& pane = *DispatchTargetOf(widget.get());

    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        WorkerLoop(pane, 1000, failures);
        done = true;
    });
    int paints = 0;
    // The paints == 0 test makes at least one fit-and-paint pass run even if the worker finishes
    // first.
    while (!done || paints == 0) {
        pane.Invoke(kDispFitImage, {}, nullptr);
        widget->grab();                // paints through paintEvent
        QApplication::processEvents(); // runs the repaints the worker queued
        ++paints;
    }
    worker.join();
    // Runs any repaints still queued after the join, before checking that the pane holds the last
    // image.
    QApplication::processEvents();
    EXPECT_EQ(failures, 0);
    EXPECT_NE(ImageOf(pane), nullptr);
}

} // namespace
