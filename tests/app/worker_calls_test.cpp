// What the conversion worker asks of the dialog while it runs, asked from a thread of its
// own while the user-interface thread keeps retrieving messages, as during a conversion.
#include "tests/app/dialog_fixture.h"

#include "platform/fip_win_image.h"
#include "platform/window/message_loop.h"

#include <atomic>
#include <thread>

namespace {

// Runs work on a worker thread and retrieves messages until it has ended.
template <class Work> void RunAsWorker(Work work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    MSG msg;
    while (!done) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            GetMessage(&msg, nullptr, 0, 0);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    worker.join();
}

TEST_F(MainDialogTest, WorkerMakesTheOutputImage) {
    CConversionHost* host = &dlg;
    unsigned width = 0, height = 0, bits = 0;
    RunAsWorker([&] {
        host->ClearOutputImage();
        host->CreateBlankOutputImage(20, 10);
        host->InvalidateOutputPane();
        if (fipWinImage* image = host->GetOutputImage()) {
            width = image->getWidth();
            height = image->getHeight();
            bits = image->getBitsPerPixel();
        }
    });
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(height, 10u);
    EXPECT_EQ(bits, 32u);
}

TEST_F(MainDialogTest, WorkerMessageBoxIsAnsweredOnTheDialog) {
    bool seen = false;
    WhenModalShows([&seen](QWidget* modal) {
        seen = true;
        modal->close();
    });
    int result = 0;
    RunAsWorker([&] { result = dlg.ShowWorkerMessage("No Characters Have Been Selected!"); });
    EXPECT_TRUE(seen);
    EXPECT_NE(result, 0);
}

} // namespace
