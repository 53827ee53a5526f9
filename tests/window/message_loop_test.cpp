// Calls from a worker thread on the dialog's windows while the user-interface thread runs
// the program's own wait loop: they run on the user-interface thread and the worker waits.
#include "tests/window/recording_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the worker reads and where it reports.
struct WorkerJob {
    // The test fills the inputs; the worker writes checkedCodes, threshold and, only when askUser
    // is set, messageBoxResult.
    CDialog* dialog = nullptr;
    CTreeCtrl* tree = nullptr;
    std::vector<DWORD_PTR> checkedCodes;
    std::string threshold;
    int messageBoxResult = 0;
    bool askUser = false;
    const std::atomic<bool>* startSignal = nullptr; // the worker waits for it when set
};

// Runs on the worker thread while the user-interface thread sits in WaitHandlingMessages. It holds
// on startSignal when one is set, then collects the item data of each checked top-level tree item,
// reads the value box, may show a message box, steps the progress bar, and returns 7.
UINT WorkerProc(LPVOID param) {
    auto* job = static_cast<WorkerJob*>(param);
    while (job->startSignal != nullptr && !job->startSignal->load()) {
        std::this_thread::yield();
    }
    for (HTREEITEM item = job->tree->GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = job->tree->GetNextItem(item, TVGN_NEXT)) {
        if (job->tree->GetCheck(item)) {
            job->checkedCodes.push_back(job->tree->GetItemData(item));
        }
    }
    // 256 bytes hold the "0.300" the fixture sets.
    char buffer[256];
    job->dialog->GetDlgItem(kValueBox)->GetWindowText(buffer, sizeof buffer);
    job->threshold = buffer;
    if (job->askUser) {
        job->messageBoxResult = job->dialog->MessageBox("No Characters Have Been Selected!");
    }
    HWND bar = job->dialog->GetDlgItem(kProgress)->m_hWnd;
    // 51 positions from 0 to 50; the last one is what the test reads back.
    for (int pos = 0; pos <= 50; ++pos) {
        SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
        job->dialog->GetDlgItem(kProgress)->InvalidateRect(nullptr, TRUE);
    }
    // The tests compare against this exit code to know the procedure ran to its end.
    return 7;
}

// The program's wait: peek, then get, translate and dispatch, and poll the exit code.
DWORD WaitHandlingMessages(CWinThread* thread) {
    // Each pass dispatches at most one message and then reads the exit code, so the loop ends once
    // the thread's code is no longer STILL_ACTIVE. The peek first means GetMessage is called only
    // when a message waits. GetMessage's result is not checked, so WM_QUIT is taken off the queue
    // like any other message.
    DWORD exitCode = STILL_ACTIVE;
    MSG msg;
    while (exitCode == STILL_ACTIVE) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            GetMessage(&msg, nullptr, 0, 0);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        GetExitCodeThread(thread->m_hThread, &exitCode);
    }
    return exitCode;
}

class WorkerCallsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kControlsDialog));
        // The wrapper takes over the dialog's existing tree handle; TearDown's Detach undoes this.
        tree.Attach(GetDlgItem(dialog.m_hWnd, kTree));
        // Codes 32 to 126 give 95 items, and those divisible by 3 are checked: 33, 36, ... 126,
        // which is the list the first test builds.
        for (int c = 32; c < 127; ++c) {
            const char text[2] = {static_cast<char>(c), '\0'};
            HTREEITEM item = tree.InsertItem(text);
            tree.SetItemData(item, static_cast<DWORD_PTR>(c));
            tree.SetCheck(item, c % 3 == 0);
        }
        dialog.GetDlgItem(kValueBox)->SetWindowText("0.300");
        // A range of 0 to 100 keeps the worker's final 50 inside it.
        dialog.GetDlgItem(kProgress)->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        job.dialog = &dialog;
        job.tree = &tree;
    }
    void TearDown() override { tree.Detach(); }

    DWORD RunWorker() {
        // Started suspended, so the exit code can be seen as STILL_ACTIVE before the procedure
        // runs. With auto-delete off, the object and m_hThread stay usable after the thread ends.
        // ResumeThread returns the previous suspend count, which is 1.
        CWinThread* thread =
            AfxBeginThread(WorkerProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        EXPECT_NE(thread, nullptr);
        thread->m_bAutoDelete = FALSE;
        DWORD before = 0;
        GetExitCodeThread(thread->m_hThread, &before);
        EXPECT_EQ(before, STILL_ACTIVE);
        EXPECT_EQ(thread->ResumeThread(), 1u);
        const DWORD exitCode = WaitHandlingMessages(thread);
        // Auto-delete is off, so the object is freed here once the wait ends.
        delete thread;
        return exitCode;
    }

    CRecordingDialog dialog;
    CTreeCtrl tree;
    WorkerJob job;
};

TEST_F(WorkerCallsTest, WorkerReadsTreeAndBoxAndMovesTheBarWhileTheLoopRuns) {
    EXPECT_EQ(RunWorker(), 7u);
    std::vector<DWORD_PTR> expected;
    for (int c = 33; c < 127; c += 3) {
        expected.push_back(static_cast<DWORD_PTR>(c));
    }
    EXPECT_EQ(job.checkedCodes, expected);
    EXPECT_EQ(job.threshold, "0.300");
    EXPECT_EQ(static_cast<CProgressCtrl*>(dialog.GetDlgItem(kProgress))->GetPos(), 50);
}

TEST_F(WorkerCallsTest, AQuitMessageEndsNeitherTheLoopNorTheRun) {
    // Puts WM_QUIT on the user-interface thread's queue before the run; the empty queue afterwards
    // shows the wait loop took it and went on.
    PostQuitMessage(0);
    EXPECT_EQ(RunWorker(), 7u);
    EXPECT_EQ(job.threshold, "0.300");
    // The loop took the quit message and went on.
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WorkerCallsTest, WorkersMessageBoxIsAnsweredOnTheUserInterfaceThread) {
    job.askUser = true;
    std::string caption;
    // The box is the user-interface thread's: answer it from there once it is up.
    QTimer poll;
    // The worker's message box is modal on the user-interface thread, and this timer fires from
    // inside its loop. The stack timer keeps polling every 10 ms until the test ends.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle().toStdString();
            box->accept();
        }
    });
    poll.start(10);
    EXPECT_EQ(RunWorker(), 7u);
    EXPECT_EQ(job.messageBoxResult, IDOK);
    // The default caption: the program file's name without its extension.
    EXPECT_EQ(caption, "window_thread_tests");
}

TEST_F(WorkerCallsTest, DialogKeysDoNothingDuringTheProgramsOwnLoop) {
    std::atomic<bool> keysSent{false};
    // The worker waits until both keys are delivered, so they arrive while WaitHandlingMessages is
    // the running loop and the run cannot end first.
    job.startSignal = &keysSent;
    QTimer::singleShot(0, qApp, [&] {
        QTest::keyClick(dialog.GetWidget(), Qt::Key_Escape);
        QTest::keyClick(dialog.GetWidget(), Qt::Key_Return);
        keysSent = true;
    });
    EXPECT_EQ(RunWorker(), 7u);
    EXPECT_TRUE(dialog.calls.empty());
    // Back outside that loop, Escape is the dialog's cancel again.
    QTest::keyClick(dialog.GetWidget(), Qt::Key_Escape);
    // Command 2 is IDCANCEL, which Escape produces once the dialog's own handling is back.
    EXPECT_EQ(dialog.calls, std::vector<std::string>{"OnCommand:2"});
}

// A dialog whose Go button runs a worker behind the program's own wait loop.
class CRunningDialog : public CDialog {
public:
    CRunningDialog() : CDialog(kControlsDialog) {}
    // Set from the user-interface thread and read by Wait on the worker, hence atomic.
    std::atomic<bool> release{false};
    std::vector<std::string> events;

protected:
    static UINT Wait(LPVOID param) {
        auto* dialog = static_cast<CRunningDialog*>(param);
        while (!dialog->release.load()) {
            std::this_thread::yield();
        }
        return 0;
    }
    // Runs a nested wait inside the Go click. A close during that wait calls OnCancel, but OnGo
    // still finishes and finds the window there before DoModal can end.
    void OnGo() {
        CWinThread* thread =
            AfxBeginThread(Wait, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        thread->m_bAutoDelete = FALSE;
        thread->ResumeThread();
        WaitHandlingMessages(thread);
        delete thread;
        events.push_back(IsWindow(m_hWnd) ? "run ended, window there" : "run ended, no window");
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRunningDialog, CDialog)
ON_BN_CLICKED(kGoButton, &CRunningDialog::OnGo)
END_MESSAGE_MAP()

TEST(WorkerRun, ClosingTheDialogDuringARunEndsItOnlyAfterTheRun) {
    CRunningDialog dialog;
    // The outer shot fires in DoModal's loop and clicks Go. The inner one, queued just before the
    // click, fires inside OnGo's wait loop, where it closes the dialog and lets the worker finish.
    QTimer::singleShot(0, qApp, [&] {
        // Inside the run's loop: the close box, then the worker may finish.
        QTimer::singleShot(0, qApp, [&] {
            QApplication::activeModalWidget()->close();
            dialog.release = true;
        });
        static_cast<QPushButton*>(dialog.GetDlgItem(kGoButton)->GetWidget())->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // "cancel" comes first, during the run, and the window is still there when the run ends.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"cancel", "run ended, window there"}));
}

TEST(WorkerThread, SuspendedThreadWaitsForResume) {
    std::atomic<bool> ran{false};
    auto proc = [](LPVOID param) -> UINT {
        static_cast<std::atomic<bool>*>(param)->store(true);
        return 3;
    };
    // The capture-free lambda converts to the plain procedure pointer. CREATE_SUSPENDED keeps ran
    // false until ResumeThread.
    CWinThread* thread = AfxBeginThread(proc, &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    EXPECT_FALSE(ran.load());
    ResumeThread(thread->m_hThread);
    DWORD code = STILL_ACTIVE;
    // Spins until the exit code changes from STILL_ACTIVE.
    while (code == STILL_ACTIVE) {
        GetExitCodeThread(thread->m_hThread, &code);
    }
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(code, 3u);
    // The handle is copied before deleting the object. Afterwards GetExitCodeThread on it fails,
    // showing that deleting the CWinThread closed the handle.
    HANDLE handle = thread->m_hThread;
    delete thread;
    EXPECT_FALSE(GetExitCodeThread(handle, &code));
}

} // namespace
