// The progress dialog on an X server, as a window manager sees it: its frame has no title,
// since its caption is empty, and the manager's close request cancels the run but leaves
// the dialog up until the worker has ended.
#include "app/ascii_art_dlg.h"
#include "app/progress_dlg.h"
#include "platform/window/app.h"
#include "res/resource.h"
#include "tests/road/art_checks.h"
#include "tests/road/modal_answerer.h"
#include "tests/x11/x_client.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qguiapplication_platform.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <semaphore>
#include <string>

namespace {

constexpr int kWaitMs = 20000;

// Holds the conversion worker at its first progress report until the test lets it go.
class HeldRunDialog : public CAsciiArtDlg {
public:
    void SetProgressPos(int nPos) override {
        if (!m_bReached.exchange(true)) {
            m_release.acquire();
        }
        CAsciiArtDlg::SetProgressPos(nPos);
    }
    bool WorkerHeld() const { return m_bReached; }
    void ReleaseWorker() {
        if (!m_bReleased.exchange(true)) {
            m_release.release();
        }
    }

private:
    std::atomic<bool> m_bReached{false};
    std::atomic<bool> m_bReleased{false};
    std::binary_semaphore m_release{0};
};

// What a window manager reads as the title: _NET_WM_NAME first, else WM_NAME.
struct FrameNames {
    std::optional<std::string> netWmName;
    std::optional<std::string> wmName;
};

class ProgressFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/x11/on_xvfb.sh";
        ASSERT_TRUE(x.Connected());
        ASSERT_TRUE(dlg.Create(IDD_ASCIIART_DIALOG));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    void Click(int id) { static_cast<QAbstractButton*>(dlg.GetDlgItem(id)->GetWidget())->click(); }
    void LoadPicture() {
        const char* data = std::getenv("GC_TEST_DATA");
        answer.QueueFile(std::string(data != nullptr ? data : "tests/data") + "/chelsea.png");
        Click(IDC_LOAD_IMAGE);
        ASSERT_NE(dlg.m_InputPane.GetImage(), nullptr);
    }

    // Converts; whileHeld runs on this thread, inside the run's own loop, while the worker
    // waits. The worker is let go afterwards on every path.
    void ConvertHolding(std::function<void()> whileHeld) {
        QTimer::singleShot(0, qApp, [this, whileHeld = std::move(whileHeld)] {
            if (QTest::qWaitFor([this] { return dlg.WorkerHeld(); }, kWaitMs)) {
                whileHeld();
            }
            dlg.ReleaseWorker();
        });
        Click(IDC_CONVERT);
    }

    static xcb_window_t WindowOf(const QWidget* widget) {
        return static_cast<xcb_window_t>(widget->winId());
    }
    // The server has carried out every request that Qt made so far: it handles each
    // client's requests in order, so one round trip on Qt's connection is enough.
    static void WaitForQtRequests() {
        using QNativeInterface::QX11Application;
        xcb_connection_t* qt = qGuiApp->nativeInterface<QX11Application>()->connection();
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
    FrameNames NamesOf(const QWidget* widget) {
        WaitForQtRequests();
        return {x.Property(WindowOf(widget), "_NET_WM_NAME"),
                x.Property(WindowOf(widget), "WM_NAME")};
    }
    bool IsViewable(xcb_window_t window) {
        WaitForQtRequests();
        return x.IsViewable(window);
    }

    XClient x;
    ModalAnswerer answer;
    HeldRunDialog dlg;
};

TEST_F(ProgressFrameTest, OnlyTheEmptyCaptionLeavesTheFrameWithoutTitle) {
    std::optional<FrameNames> messageBox;
    answer.onMessageBox = [&] { messageBox = NamesOf(QApplication::activeModalWidget()); };
    Click(IDC_CONVERT); // "No Input Image Loaded!"
    ASSERT_TRUE(messageBox.has_value());

    LoadPicture();
    std::optional<FrameNames> progress;
    ConvertHolding([&] { progress = NamesOf(dlg.m_pProgressDlg->GetWidget()); });
    ASSERT_TRUE(progress.has_value()) << "the worker was never held";

    struct Case {
        const char* window;
        FrameNames names;
        std::string title; // the caption the frame must show
    };
    const std::string appName = AfxGetAppName();
    for (const Case& c : {Case{"progress dialog", *progress, ""},
                          Case{"main dialog", NamesOf(dlg.GetWidget()), "Glyphcast"},
                          Case{"message box", *messageBox, appName}}) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(c.names.netWmName.value_or(""), c.title);
        EXPECT_EQ(c.names.wmName.value_or(""), c.title);
    }
}

TEST_F(ProgressFrameTest, CloseRequestCancelsAndTheDialogStaysUpUntilTheWorkerEnds) {
    LoadPicture();
    struct {
        bool offersClose = false;
        bool cancelled = false;
        bool upAfterClose = false;
    } seen;
    xcb_window_t progressWindow = XCB_WINDOW_NONE;
    ConvertHolding([&] {
        CProgressDlg* progress = dlg.m_pProgressDlg;
        progressWindow = WindowOf(progress->GetWidget());
        seen.offersClose = x.ListsProtocol(progressWindow, "WM_DELETE_WINDOW");
        x.RequestClose(progressWindow);
        seen.cancelled = QTest::qWaitFor([&] { return progress->m_bCancel.load(); }, kWaitMs);
        seen.upAfterClose = dlg.m_pProgressDlg == progress && progress->IsWindowVisible() &&
                            IsViewable(progressWindow);
    });
    EXPECT_TRUE(seen.offersClose);
    EXPECT_TRUE(seen.cancelled);
    EXPECT_TRUE(seen.upAfterClose);

    // Gone once the worker has ended; the cancelled run leaves white art.
    EXPECT_EQ(dlg.m_pProgressDlg, nullptr);
    EXPECT_FALSE(IsViewable(progressWindow));
    ASSERT_NE(dlg.m_OutputPane.GetImage(), nullptr);
    EXPECT_TRUE(IsWhite(*dlg.m_OutputPane.GetImage()));
}

} // namespace
