// The dialog's frame and surroundings: system menu, pointer messages, sizing states,
// timers, plain child windows that paint themselves, icons.
#include "tests/window/recording_dialog.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

class ChromeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kControlsDialog));
        // Waits until the window is exposed so that pointer, key and timer events reach a shown
        // dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.GetWidget()));
    }
    QPoint CenterOf(int id) const {
        const QWidget* control = dialog.GetDlgItem(id)->GetWidget();
        // geometry() is relative to the parent, so this is a point in dialog client coordinates.
        return control->geometry().center();
    }

    CRecordingDialog dialog;
};

// Chooses the menu item with the given command once the popup is up.
void ChooseFromPopup(UINT command) {
    // Queued before the key that opens the popup, so it fires inside the popup's loop. It picks
    // the first non-separator action whose data equals command and closes the popup if none
    // matches.
    QTimer::singleShot(0, qApp, [command] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* action : popup->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == command) {
                popup->setActiveAction(action);
                QTest::keyClick(popup, Qt::Key_Return);
                return;
            }
        }
        popup->close();
    });
}

TEST_F(ChromeTest, SystemMenuCommandsReachSysCommandWithTheirIds) {
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    // The default system menu ends with SC_CLOSE.
    EXPECT_EQ(menu->GetMenuItemID(menu->GetMenuItemCount() - 1), SC_CLOSE);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 16, "&About Test...");
    const int last = menu->GetMenuItemCount() - 1;
    EXPECT_EQ(menu->GetMenuItemID(last), 16u);
    // The appended separator reports id 0.
    EXPECT_EQ(menu->GetMenuItemID(last - 1), 0u);
    EXPECT_EQ(menu->GetMenuString(static_cast<UINT>(last), MF_BYPOSITION), "&About Test...");
    // A second call gives back the same menu object.
    EXPECT_EQ(dialog.GetSystemMenu(FALSE), menu);

    ChooseFromPopup(16);
    // Alt+Space opens the system menu, where the queued chooser picks item 16.
    QTest::keyClick(dialog.GetWidget(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(dialog.sysCommands, std::vector<UINT>{16});
}

TEST_F(ChromeTest, SystemMenuMinimiseAndMaximiseSizeTheDialog) {
    // Each state change records an OnSize type. Minimised, the client rectangle is empty.
    dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(dialog.IsIconic());
    CRect client;
    dialog.GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 0, 0));
    ASSERT_FALSE(dialog.sizes.empty());
    EXPECT_EQ(dialog.sizes.back(), SIZE_MINIMIZED);
    dialog.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_FALSE(dialog.IsIconic());
    EXPECT_TRUE(dialog.IsZoomed());
    EXPECT_EQ(dialog.sizes.back(), SIZE_MAXIMIZED);
    dialog.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_EQ(dialog.sizes.back(), SIZE_RESTORED);
}

TEST_F(ChromeTest, PointerReachesTheDialogOverItselfGroupBoxesAndLabelsOnly) {
    QWidget* window = dialog.GetWidget();
    const QPoint overLabel = CenterOf(kLabel);
    // The label is static text, so the pointer still reaches the dialog there, at the point in
    // client coordinates.
    QTest::mouseMove(window, overLabel);
    ASSERT_FALSE(dialog.moves.empty());
    EXPECT_EQ(dialog.moves.back(), CPoint(overLabel.x(), overLabel.y()));

    dialog.moves.clear();
    QTest::mouseMove(window, CenterOf(kGoButton));
    EXPECT_TRUE(dialog.moves.empty());

    // A disabled control lets the pointer through.
    dialog.GetDlgItem(kGoButton)->EnableWindow(FALSE);
    // A point one pixel away from the previous move's point.
    QTest::mouseMove(window, CenterOf(kGoButton) + QPoint(1, 0));
    EXPECT_FALSE(dialog.moves.empty());

    const QPoint insideGroupBox = CenterOf(kGroup);
    const QRect tree = dialog.GetDlgItem(kTree)->GetWidget()->geometry();
    // Two pixels left of the tree but inside the group box. The right press reaches the dialog,
    // while the left click on the tree is the tree's own, so presses stays at one.
    const QPoint besideTree(tree.left() - 2, insideGroupBox.y());
    // Clicks through the window system, which finds the window under the pointer.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, besideTree);
    ASSERT_EQ(dialog.presses.size(), 1u);
    EXPECT_EQ(dialog.presses.front(), CPoint(besideTree.x(), besideTree.y()));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, tree.center());
    EXPECT_EQ(dialog.presses.size(), 1u);
}

// Globals, because the timer procedure is a plain function with no context of its own.
int firings = 0;
HWND firedFor = nullptr;
std::chrono::steady_clock::time_point firedAt;

void CALLBACK_OneShot(HWND hWnd, UINT message, UINT_PTR id, DWORD) {
    ++firings;
    firedFor = hWnd;
    firedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(message, WM_TIMER);
    // Killing the timer from its own procedure makes it fire only once.
    KillTimer(hWnd, id);
}

// Timers are ordered by when they are due, so the waits here hold on a busy machine: the
// restart is due before the first start's firing, and the last timer after any firing
// that should not come. Only the restart's own firing is timed, from below.
TEST_F(ChromeTest, SettingARunningTimerAgainRestartsIt) {
    using Clock = std::chrono::steady_clock;
    constexpr int kPeriod = 400;
    // Window timers may fire up to 5 % early, and are due on whole milliseconds.
    constexpr auto kEarliest = std::chrono::milliseconds(kPeriod * 95 / 100 - 1);
    firings = 0;
    Clock::time_point restartedAt;
    QObject scope; // ends the single shots below with the test
    EXPECT_EQ(dialog.SetTimer(1234, kPeriod, CALLBACK_OneShot), 1234u);
    // Restarts halfway through the first period, at about 200 ms, so the single firing must come
    // at least 379 ms after the restart.
    QTimer::singleShot(kPeriod / 2, &scope, [this, &restartedAt] {
        restartedAt = Clock::now();
        dialog.SetTimer(1234, kPeriod, CALLBACK_OneShot);
    });
    ASSERT_TRUE(QTest::qWaitFor([] { return firings > 0; }, 10000));
    EXPECT_GE(firedAt - restartedAt, kEarliest) << "the restart did not delay the firing";
    EXPECT_EQ(firedFor, dialog.m_hWnd);
    // FALSE, because the procedure already killed timer 1234.
    EXPECT_FALSE(dialog.KillTimer(1234)); // the procedure killed it

    // A second firing would be due one period after the first, before this one.
    bool laterTimerFired = false;
    // Waits two periods, 800 ms, which is long enough for a second firing if the timer were still
    // running; firings must stay at one.
    QTimer::singleShot(2 * kPeriod, &scope, [&laterTimerFired] { laterTimerFired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&laterTimerFired] { return laterTimerFired; }, 10000));
    EXPECT_EQ(firings, 1);
}

class CPaintedWnd : public CWnd {
public:
    std::string text = "one\ntwo lines";

protected:
    // Frames the whole client area and draws the text from (2, 2).
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.Rectangle(client);
        CRect inside(2, 2, client.right, client.bottom);
        dc.DrawText(text.c_str(), -1, inside, DT_LEFT | DT_TOP);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ChromeTest, APlainChildWindowMeasuresAndPaintsWithTheDefaults) {
    CPaintedWnd tip;
    // WS_CHILD without WS_VISIBLE leaves it hidden until SWP_SHOWWINDOW.
    ASSERT_TRUE(tip.Create(nullptr, "", WS_CHILD, CRect(0, 0, 200, 200), &dialog, 0));
    EXPECT_FALSE(tip.IsWindowVisible());

    CClientDC dc(&tip);
    CRect measured(10, 20, 10, 20);
    // DT_CALCRECT only measures. It keeps the left and top (10, 20), sets the right edge from the
    // wider line, "two lines", and the bottom to two line heights, and returns that height.
    const int height = dc.DrawText(tip.text.c_str(), -1, measured, DT_CALCRECT);
    const QFontMetrics metrics(tip.GetWidget()->font());
    EXPECT_EQ(height, 2 * metrics.height());
    EXPECT_EQ(measured, CRect(10, 20, 10 + metrics.horizontalAdvance("two lines"),
                              20 + 2 * metrics.height()));

    // Four pixels are added so the 2-pixel text inset fits inside the frame. With SWP_NOZORDER,
    // the topmost argument has no effect.
    tip.SetWindowPos(&CWnd::wndTopMost, 5, 5, measured.Width() + 4, measured.Height() + 4,
                     SWP_SHOWWINDOW | SWP_NOZORDER);
    EXPECT_TRUE(tip.IsWindowVisible());
    const QImage shown = tip.GetWidget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::black));
    // At x = 1, y = height - 2 the pixel lies inside the frame but left of the text, which starts
    // at x = 2, and below it, since the text ends at y = 2 + 2 line heights = height - 2. So the
    // background shows there as white.
    EXPECT_EQ(shown.pixelColor(1, shown.height() - 2), QColor(Qt::white));
    EXPECT_TRUE(tip.DestroyWindow());
    EXPECT_FALSE(IsWindow(tip.m_hWnd));
}

TEST_F(ChromeTest, IconsAreSharedAndSetOnTheWindow) {
    // Loading the same id again gives the same handle, and an unknown id gives null.
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(kTestIcon));
    ASSERT_NE(icon, nullptr);
    // Without an application object, the handle is simply compared with itself.
    EXPECT_EQ(AfxGetApp() == nullptr ? icon : AfxGetApp()->LoadIcon(kTestIcon), icon);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(kTestIcon)), icon);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(999)), nullptr);
    dialog.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // WM_SETICON returns the earlier icon of that kind, and no small icon was set before, so the
    // result is 0.
    EXPECT_EQ(dialog.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_FALSE(dialog.GetWidget()->windowIcon().isNull());
}

TEST(BusyCursor, SetCursorGivesBackThePreviousOne) {
    HCURSOR busy = LoadCursor(nullptr, IDC_APPSTARTING);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_APPSTARTING), busy);
    // SetCursor returns the cursor it replaces. The busy cursor shows as Qt's override cursor, and
    // setting back the earlier one leaves no override.
    HCURSOR previous = SetCursor(busy);
    EXPECT_NE(previous, busy);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(SetCursor(previous), busy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
