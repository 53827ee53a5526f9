// Hover tips: which control's text a point gets, where the tip window goes, and what
// shows and hides it.
#include "tests/app/dialog_fixture.h"

#include "app/child_rect.h"
#include "app/tip_table.h"
#include "platform/window/system.h"

#include <QElapsedTimer>

namespace {

// Returns the table's own text pointer for the first entry with the id, or null when the id has no
// tip.
const char* TipOf(int id) {
    for (const TipEntry& entry : TipTable) {
        if (entry.nID == id) {
            return entry.szText;
        }
    }
    return nullptr;
}

class TooltipTest : public MainDialogTest {
protected:
    // The control's rectangle in the dialog's client coordinates, on which all the point tests are
    // based.
    CRect ClientOf(int id) { return ChildClientRect(dlg, *Item(id)); }
    CPoint CentreOf(int id) {
        const CRect rect = ClientOf(id);
        // Integer division rounds down; for example, left 10 and right 31 give 20.
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Puts the pointer at a client point of the dialog and lets the hover timer fire.
    void RestPointerAt(CPoint client) {
        // SetCursorPos needs screen coordinates. The timer procedure is then called directly, so
        // the test does not wait for the hover delay.
        CPoint screen = client;
        dlg.ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        CAsciiArtDlg::TipTimerProc(dlg.m_hWnd, WM_TIMER, kTipTimer, 0);
    }
    void MouseMessage(UINT message, CPoint client) {
        // The casts to WORD pack each coordinate into 16 bits, as in a real mouse message.
        dlg.SendMessage(message, 0,
                        MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
    }
    // The flag and the window's visibility must agree for a tip to count as showing.
    bool TipShowing() { return dlg.m_bTipVisible && dlg.m_TipWnd.IsWindowVisible(); }
    bool PointerCanBePlaced() {
        // Some window systems ignore SetCursorPos. Reading the position back tells the tests that
        // need a real pointer when to skip.
        SetCursorPos(123, 45);
        POINT pt{};
        GetCursorPos(&pt);
        return pt.x == 123 && pt.y == 45;
    }
};

TEST_F(TooltipTest, LeftAndTopEdgesBelongToTheControl) {
    // Left and top edges are inclusive. Right and bottom are exclusive: load.right is the first
    // column outside the control.
    const CRect load = ClientOf(IDC_LOAD_IMAGE);
    EXPECT_STREQ(dlg.TipTextAt(CPoint(load.left, load.top)), TipOf(IDC_LOAD_IMAGE));
    EXPECT_STREQ(dlg.TipTextAt(CPoint(load.right - 1, load.bottom - 1)), TipOf(IDC_LOAD_IMAGE));
    EXPECT_NE(dlg.TipTextAt(CPoint(load.right, load.top)), TipOf(IDC_LOAD_IMAGE));
    EXPECT_NE(dlg.TipTextAt(CPoint(load.left, load.bottom)), TipOf(IDC_LOAD_IMAGE));
}

TEST_F(TooltipTest, ControlsInsideAGroupBoxWinOverIt) {
    EXPECT_STREQ(dlg.TipTextAt(CentreOf(IDC_MODE_SPARSE_COLOR)), TipOf(IDC_MODE_SPARSE_COLOR));
    EXPECT_STREQ(dlg.TipTextAt(CentreOf(IDC_SELECT_NONE)), TipOf(IDC_SELECT_NONE));
    EXPECT_STREQ(dlg.TipTextAt(CentreOf(IDC_THRESHOLD_BOX)), TipOf(IDC_THRESHOLD_BOX));
    // Between the mode buttons, inside their group box.
    const CRect group = ClientOf(IDC_MODE_GROUP);
    EXPECT_STREQ(dlg.TipTextAt(CPoint(group.left + 1, group.top + 1)), TipOf(IDC_MODE_GROUP));
    // The tree's border and scroll bar lie outside its client area but inside the group.
    CRect treeWindow;
    Item(IDC_CHAR_TREE)->GetWindowRect(&treeWindow);
    dlg.ScreenToClient(&treeWindow);
    const CRect tree = ClientOf(IDC_CHAR_TREE);
    // The ASSERT makes sure the border really lies left of the client area, so the probed point is
    // outside the tree's client rectangle.
    ASSERT_LT(treeWindow.left, tree.left);
    EXPECT_STREQ(dlg.TipTextAt(CPoint(treeWindow.left, (tree.top + tree.bottom) / 2)),
                 "Select characters to use in your ASCII art");
}

TEST_F(TooltipTest, LabelsAndTheStatisticsFrameHaveNoTip) {
    EXPECT_EQ(dlg.TipTextAt(CentreOf(IDC_INPUT_LABEL)), nullptr);
    EXPECT_EQ(dlg.TipTextAt(CentreOf(IDC_OUTPUT_LABEL)), nullptr);
    const CRect statsFrame = ClientOf(IDC_STATS_GROUP);
    EXPECT_EQ(dlg.TipTextAt(CPoint(statsFrame.left + 1, statsFrame.bottom - 2)), nullptr);
    // A point outside the client area matches no control.
    EXPECT_EQ(dlg.TipTextAt(CPoint(-5, -5)), nullptr);
}

// ShowAt takes screen coordinates. The frame extends 2 pixels beyond the text on each side.
TEST_F(TooltipTest, TipWindowSitsAtThePointerOrFlipsAwayFromTheEdges) {
    CRect client;
    dlg.GetClientRect(&client);
    dlg.ClientToScreen(&client);
    const char* text = TipOf(IDC_LOAD_IMAGE);

    const CPoint topLeft(client.left + 20, client.top + 30);
    dlg.m_TipWnd.ShowAt(topLeft.x, topLeft.y, text);
    CRect tip;
    dlg.m_TipWnd.GetWindowRect(&tip);
    EXPECT_EQ(tip.left, topLeft.x - 2);
    EXPECT_EQ(tip.top, topLeft.y - 2);
    EXPECT_TRUE(dlg.m_TipWnd.IsWindowVisible());
    EXPECT_EQ(dlg.m_TipWnd.m_strText, text);
    const int oneLineHeight = tip.Height();

    // At the bottom-right corner both flips apply, so the tip ends 2 pixels short of the hot spot.
    const CPoint corner(client.right - 1, client.bottom - 1);
    dlg.m_TipWnd.ShowAt(corner.x, corner.y, TipOf(IDC_MODE_BLACK_WHITE)); // five lines
    dlg.m_TipWnd.GetWindowRect(&tip);
    EXPECT_EQ(tip.right, corner.x - 2);
    EXPECT_EQ(tip.bottom, corner.y - 2);
    // Subtracting the 4 pixels of frame leaves text height only. Five lines must then take five
    // times the text height of one.
    EXPECT_EQ(tip.Height() - 4, 5 * (oneLineHeight - 4));

    // A null text changes nothing.
    EXPECT_EQ(dlg.m_TipWnd.ShowAt(0, 0, nullptr), 0);
    CRect same;
    dlg.m_TipWnd.GetWindowRect(&same);
    // The rectangle is still the one from the corner call.
    EXPECT_EQ(same, tip);
    EXPECT_EQ(dlg.m_TipWnd.m_strText, TipOf(IDC_MODE_BLACK_WHITE));
}

// One tip is shown by the timer, then hidden in turn by a move, by each mouse button and by a
// command.
TEST_F(TooltipTest, ShownByTheTimerHiddenByMovesButtonsAndCommands) {
    if (!PointerCanBePlaced()) {
        GTEST_SKIP() << "this window system cannot place the pointer";
    }
    const CPoint over = CentreOf(IDC_SMOOTH);
    RestPointerAt(over);
    ASSERT_TRUE(TipShowing());
    EXPECT_EQ(dlg.m_TipWnd.m_strText, TipOf(IDC_SMOOTH));
    ASSERT_TRUE(dlg.m_ptTip.has_value());
    EXPECT_EQ(dlg.m_ptTip->x, over.x);
    EXPECT_EQ(dlg.m_ptTip->y, over.y);

    // A move message at exactly the tip's position is no move.
    MouseMessage(WM_MOUSEMOVE, over);
    EXPECT_TRUE(TipShowing());
    // While a tip shows the timer shows no second one.
    CAsciiArtDlg::TipTimerProc(dlg.m_hWnd, WM_TIMER, kTipTimer, 0);
    EXPECT_TRUE(TipShowing());

    // A single pixel of difference counts as a move and hides the tip.
    MouseMessage(WM_MOUSEMOVE, CPoint(over.x + 1, over.y));
    EXPECT_FALSE(TipShowing());

    for (UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        RestPointerAt(over);
        ASSERT_TRUE(TipShowing());
        MouseMessage(button, over);
        EXPECT_FALSE(TipShowing()) << button;
    }

    RestPointerAt(over);
    ASSERT_TRUE(TipShowing());
    Click(IDC_SELECT_ALL);
    EXPECT_FALSE(TipShowing());

    // Over a control without a tip nothing shows.
    RestPointerAt(CentreOf(IDC_INPUT_LABEL));
    EXPECT_FALSE(TipShowing());
}

TEST_F(TooltipTest, ClearingTooltipsHidesAndStopsTips) {
    if (!PointerCanBePlaced()) {
        GTEST_SKIP() << "this window system cannot place the pointer";
    }
    RestPointerAt(CentreOf(IDC_LOAD_IMAGE));
    ASSERT_TRUE(TipShowing());
    // The check state is set before each click, so the dialog's flag is compared against a known
    // box state.
    Item(IDC_TOOLTIPS)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    Click(IDC_TOOLTIPS);
    EXPECT_FALSE(dlg.m_bTooltips);
    EXPECT_FALSE(TipShowing());
    // With tips off, the timer shows nothing.
    RestPointerAt(CentreOf(IDC_LOAD_IMAGE));
    EXPECT_FALSE(TipShowing());

    Item(IDC_TOOLTIPS)->SendMessage(BM_SETCHECK, BST_CHECKED);
    Click(IDC_TOOLTIPS);
    EXPECT_TRUE(dlg.m_bTooltips);
    RestPointerAt(CentreOf(IDC_LOAD_IMAGE));
    EXPECT_TRUE(TipShowing());
}

// This test uses the real hover timer. The move message starts it, and events are pumped for up to
// 3000 ms until a tip appears.
TEST_F(TooltipTest, TheHoverTimerFiresAfterTheLastMove) {
    if (!PointerCanBePlaced()) {
        GTEST_SKIP() << "this window system cannot place the pointer";
    }
    const CPoint over = CentreOf(IDC_CONVERT);
    CPoint screen = over;
    dlg.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    // The message is one pixel off the pointer's position, so it counts as a move, while the
    // pointer itself rests over the control.
    MouseMessage(WM_MOUSEMOVE, CPoint(over.x - 1, over.y));
    EXPECT_FALSE(TipShowing());
    QElapsedTimer clock;
    clock.start();
    while (!TipShowing() && clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(TipShowing());
    // The tip must not appear sooner than 350 ms after the move.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_EQ(dlg.m_TipWnd.m_strText, TipOf(IDC_CONVERT));
}

TEST_F(TooltipTest, DestroyingTheDialogDestroysTheTipWindow) {
    // The tip window exists while the dialog does. After DestroyWindow, both calls below must run
    // with no tip window.
    ASSERT_TRUE(::IsWindow(dlg.m_TipWnd.m_hWnd));
    dlg.DestroyWindow();
    EXPECT_FALSE(::IsWindow(dlg.m_TipWnd.m_hWnd));
    dlg.ShowTip(); // without a tip window, nothing
    dlg.HideTip();
}

} // namespace
