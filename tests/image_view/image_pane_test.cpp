// The pane wrapper on panes that a dialog hosts, driven through the window layer as the
// program drives them, the conversion worker's calls from a thread of their own included.
#include "dispatch_call.h"
#include "tests/image_view/pane_test_resources.h"

#include "app/image_pane/activex_image_window.h"
#include "platform/image_view/image_view_widget.h"
#include "platform/window/app.h"
#include "platform/window/dialog.h"
#include "platform/window/message_loop.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Dialog built from the kPaneDialog template, whose two image-view controls are bound to
// m_InputPane and m_OutputPane by DoDataExchange when Create runs.
class PaneDialog : public CDialog {
public:
    PaneDialog() : CDialog(kPaneDialog) {}
    CActiveXImageWindow m_InputPane;
    CActiveXImageWindow m_OutputPane;

protected:
    // The base exchange runs first, then each pane member is bound to the control with its id in
    // the template, so both hold live windows after Create.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kInputPane, m_InputPane);
        DDX_Control(pDX, kOutputPane, m_OutputPane);
    }
};

// Precondition: the pane's widget must be an ImageViewWidget, since the qobject_cast result is
// used without a check.
image_view::ViewState ViewOf(CActiveXImageWindow& pane) {
    return qobject_cast<image_view::ImageViewWidget*>(pane.GetWidget())->viewState();
}

class ImagePane : public testing::Test {
protected:
    // Container support is enabled before Create, and both panes are asserted to have windows, so
    // every test can use input and output straight away.
    void SetUp() override {
        AfxEnableControlContainer();
        ASSERT_TRUE(dialog.Create(kPaneDialog));
        ASSERT_NE(dialog.m_InputPane.GetSafeHwnd(), nullptr);
        ASSERT_NE(dialog.m_OutputPane.GetSafeHwnd(), nullptr);
    }
    // Only the window is destroyed here; the PaneDialog object itself ends with the fixture.
    void TearDown() override { dialog.DestroyWindow(); }

    PaneDialog dialog;
    // These references are safe to initialise here because dialog is declared above them and so is
    // constructed first.
    CActiveXImageWindow& input = dialog.m_InputPane;
    CActiveXImageWindow& output = dialog.m_OutputPane;
};

// Covers both empty states: nothing before the first image, and nothing again right after
// ClearImage.
TEST_F(ImagePane, NoImageAtStartAndAfterClear) {
    EXPECT_EQ(output.GetImage(), nullptr);
    output.CreateBlankImage(8, 6, -1);
    EXPECT_NE(output.GetImage(), nullptr);
    output.ClearImage();
    EXPECT_EQ(output.GetImage(), nullptr);
}

// The worker writes 4 bytes per pixel with no row padding, so a 451-wide image must have a scan
// width of exactly 1804 bytes.
TEST_F(ImagePane, BlankImageForTheWorker) {
    output.ClearImage();
    output.CreateBlankImage(451, 300, -1);
    fipWinImage* art = output.GetImage();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->getWidth(), 451u);
    EXPECT_EQ(art->getHeight(), 300u);
    EXPECT_EQ(art->getBitsPerPixel(), 32u);
    EXPECT_EQ(art->getScanWidth(), 4u * 451);
}

// The picture is 451 by 300, so a factor of 2 gives 902 by 600 in the same object, and the call
// reports the factor back. The output placeholder then takes that size in grey 128, and a
// truncated file leaves the input with no image.
TEST_F(ImagePane, LoadScaleAndPlaceholderAsTheCommandsUseThem) {
    input.ClearImage();
    input.LoadImageFile(TestDataPath("chelsea.png").c_str());
    fipWinImage* image = input.GetImage();
    ASSERT_NE(image, nullptr);

    EXPECT_FLOAT_EQ(input.ScaleImage(2.0f), 2.0f);
    EXPECT_EQ(input.GetImage(), image);
    EXPECT_EQ(image->getWidth(), 902u);
    EXPECT_EQ(image->getHeight(), 600u);

    output.ClearImage();
    output.CreateImage(image->getWidth(), image->getHeight(), 128, "Output");
    ASSERT_NE(output.GetImage(), nullptr);
    EXPECT_EQ(output.GetImage()->getWidth(), 902u);

    input.ClearImage();
    input.LoadImageFile(TestDataPath("truncated.jpg").c_str());
    EXPECT_EQ(input.GetImage(), nullptr);
}

// A 4000 by 10 image is far wider than the pane, so fitting must shrink it: the scale lies
// strictly between 0 and 1.
TEST_F(ImagePane, FitReportsTheScaleThatShowsTheWholeImage) {
    output.CreateBlankImage(4000, 10, -1);
    const float scale = output.FitImage();
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(scale, 1.0f);
}

// With the panes linked both ways, a drag from (10,10) to (30,25) pans by (20,15) at scale 1, and
// both views show that state. Once unlinked, a drag on the output leaves the input where it was.
TEST_F(ImagePane, LinkViewsBothWaysThenUnlink) {
    const long outputId = output.GetViewId();
    const long inputId = input.GetViewId();
    EXPECT_NE(outputId, inputId);
    EXPECT_EQ(input.LinkView(outputId), 1);
    EXPECT_EQ(output.LinkView(inputId), 1);

    QTest::mousePress(input.GetWidget(), Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(input.GetWidget(), {30, 25});
    QTest::mouseRelease(input.GetWidget(), Qt::LeftButton, {}, {30, 25});
    EXPECT_EQ(ViewOf(output), ViewOf(input));
    EXPECT_EQ(ViewOf(output), (image_view::ViewState{1.0, 20.0, 15.0}));

    EXPECT_EQ(input.UnlinkView(outputId), 1);
    EXPECT_EQ(output.UnlinkView(inputId), 1);
    QTest::mousePress(output.GetWidget(), Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(output.GetWidget(), {0, 0});
    QTest::mouseRelease(output.GetWidget(), Qt::LeftButton, {}, {0, 0});
    EXPECT_EQ(ViewOf(input), (image_view::ViewState{1.0, 20.0, 15.0}));
}

// The worker's sequence on the output pane, from its own thread, while the user-interface
// thread keeps answering, painting and fitting (as on a maximise during a run).
TEST_F(ImagePane, WorkerSequenceIsSafeAgainstPaintingAndFitting) {
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // Runs the worker's sequence from a thread of its own: clear, create blank, invalidate, fetch,
    // then write under the pixel lock.
    std::thread worker([&] {
        for (int round = 0; round < 300; ++round) {
            // Widths cycle through 50..58, so the image is replaced by one of a different size on
            // most rounds.
            const long width = 50 + round % 9;
            output.ClearImage();
            output.CreateBlankImage(width, 40, -1);
            output.InvalidateRect(nullptr, TRUE);
            fipWinImage* art = output.GetImage();
            // Counts a round as failed if painting or fitting on the other thread left no image,
            // or an image whose rows aren't exactly 4 bytes per pixel.
            if (art == nullptr || art->getScanWidth() != 4u * width) {
                ++failures;
                continue;
            }
            // Holding pixelLock while filling means a paint never reads half-written rows.
            std::lock_guard lock(art->pixelLock());
            // Fills exactly scan width times 40 rows, which is the whole buffer because the rows
            // are tight.
            std::memset(art->accessPixels(), round & 0xFF, art->getScanWidth() * 40);
            // Tells the view the pixels changed so it repaints them rather than showing older
            // ones.
            art->markPixelsChanged();
        }
        done = true;
    });
    MSG msg;
    // Keeps the user-interface thread busy fitting and painting until the worker sets done.
    while (!done) {
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // answers the worker's sent calls
        output.FitImage();
        output.GetWidget()->grab();
        QApplication::processEvents();
    }
    // Joins before checking failures, so every increment has landed.
    worker.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
