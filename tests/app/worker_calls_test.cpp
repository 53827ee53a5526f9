// What the conversion worker asks of the dialog, asked from a thread of its own while the
// user-interface thread keeps retrieving messages, as during a conversion.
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

TEST_F(MainDialogTest, WorkerReadsTheSelectionAndThresholdAndMakesTheOutputImage) {
    Click(IDC_SELECT_NONE);
    for (HTREEITEM item = dlg.m_CharTree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = dlg.m_CharTree.GetNextItem(item, TVGN_NEXT)) {
        const DWORD_PTR code = dlg.m_CharTree.GetItemData(item);
        dlg.m_CharTree.SetCheck(item, code == 'A' || code == '~');
    }
    Scroll(IDC_THRESHOLD_BAR, SB_THUMBPOSITION, 45);

    CConversionHost* host = &dlg;
    std::string selected;
    char threshold[32] = {};
    unsigned width = 0, height = 0, bits = 0;
    RunAsWorker([&] {
        for (HTREEITEM item = host->GetNextCharItem(nullptr, TVGN_ROOT); item != nullptr;
             item = host->GetNextCharItem(item, TVGN_NEXT)) {
            if (host->GetCharItemCheck(item)) {
                selected += static_cast<char>(host->GetCharItemData(item));
            }
        }
        host->GetThresholdText(threshold, sizeof threshold);
        host->ClearOutputImage();
        host->CreateBlankOutputImage(20, 10);
        host->InvalidateOutputPane();
        if (fipWinImage* image = host->GetOutputImage()) {
            width = image->getWidth();
            height = image->getHeight();
            bits = image->getBitsPerPixel();
        }
    });
    EXPECT_EQ(selected, "A~");
    EXPECT_STREQ(threshold, "0.450");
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
