// Controls as the program drives them: scroll bars that report and wait to be moved, the
// tree with check boxes, the progress bar, hosted controls.
#include "platform/fip_win_image.h"
#include "platform/image_view/image_view_dispids.h"
#include "tests/window/recording_dialog.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh dialog whose slider and tree are wrapped by attaching their handles;
// TearDown detaches them so the wrappers let go of windows the dialog owns.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kControlsDialog));
        bar.Attach(GetDlgItem(dialog.m_hWnd, kSlider));
        tree.Attach(GetDlgItem(dialog.m_hWnd, kTree));
        // Range 0–7, page 1, position 3: starting in the middle makes any unwanted move in either
        // direction visible.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 7, 1, 3, 0};
        bar.SetScrollInfo(&info);
    }
    void TearDown() override {
        bar.Detach();
        tree.Detach();
    }
    QScrollBar* BarWidget() const { return static_cast<QScrollBar*>(bar.GetWidget()); }
    // Builds the style option from the bar's live state, so subControlRect returns the rectangle
    // the style paints, which the mouse tests aim at.
    QRect BarPart(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(BarWidget());
        option.orientation = Qt::Horizontal;
        option.minimum = BarWidget()->minimum();
        option.maximum = BarWidget()->maximum();
        option.sliderPosition = BarWidget()->sliderPosition();
        option.sliderValue = BarWidget()->value();
        option.pageStep = BarWidget()->pageStep();
        option.singleStep = BarWidget()->singleStep();
        return BarWidget()->style()->subControlRect(QStyle::CC_ScrollBar, &option, part,
                                                    BarWidget());
    }
    // Every recorded scroll must come from the slider; codes are returned in the order they
    // arrived.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& scroll : dialog.scrolls) {
            EXPECT_EQ(scroll.id, kSlider);
            codes.push_back(scroll.code);
        }
        return codes;
    }
    void FillTree(int count) {
        // Items take character codes from 32 upward, so 95 items cover 32 to 126, and each item's
        // data equals its code so order and data can be checked together.
        for (int c = 32; c < 32 + count; ++c) {
            const char text[2] = {static_cast<char>(c), '\0'};
            HTREEITEM item = tree.InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
            tree.SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, c);
        }
    }

    CRecordingDialog dialog;
    CScrollBar bar;
    CTreeCtrl tree;
};

TEST_F(ControlsTest, KeysOnAScrollBarReportCodesAndMoveNothing) {
    struct Case {
        Qt::Key key;
        UINT code;
    };
    const Case cases[] = {{Qt::Key_Home, SB_LEFT},       {Qt::Key_End, SB_RIGHT},
                          {Qt::Key_Left, SB_LINELEFT},   {Qt::Key_Right, SB_LINERIGHT},
                          {Qt::Key_PageUp, SB_PAGELEFT}, {Qt::Key_PageDown, SB_PAGERIGHT}};
    for (const Case& c : cases) {
        dialog.scrolls.clear();
        QTest::keyClick(BarWidget(), c.key);
        // Each key gives its own code followed by SB_ENDSCROLL, and the position stays 3 because
        // nothing moves the bar.
        EXPECT_EQ(Codes(), (std::vector<UINT>{c.code, SB_ENDSCROLL})) << c.key;
        EXPECT_EQ(bar.GetScrollPos(), 3);
    }
}

TEST_F(ControlsTest, ArrowClicksReportALineAndTheEnd) {
    QTest::mouseClick(BarWidget(), Qt::LeftButton, {},
                      BarPart(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar.GetScrollPos(), 3);
}

TEST_F(ControlsTest, DraggingTheThumbTracksThenReportsThePositionOnRelease) {
    // Here the handler moves the bar, so the final position can be read back.
    dialog.moveBarOnScroll = true;
    const QPoint thumb = BarPart(QStyle::SC_ScrollBarSlider).center();
    // Dragging to the far corner of the area after the thumb pushes the thumb to the maximum.
    const QPoint end = BarPart(QStyle::SC_ScrollBarAddPage).bottomRight();
    QTest::mousePress(BarWidget(), Qt::LeftButton, {}, thumb);
    // The move is built by hand so that its buttons state says the left button is held, which is
    // what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(end.x(), thumb.y()),
                     BarWidget()->mapToGlobal(QPointF(end.x(), thumb.y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(BarWidget(), &move);
    QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, QPoint(end.x(), thumb.y()));
    const std::vector<UINT> codes = Codes();
    // Tracking may send several SB_THUMBTRACK codes, so only the first code and the last two are
    // fixed.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    // scrolls lines up with codes, so the entry before SB_ENDSCROLL carries the released position,
    // 7.
    EXPECT_EQ(dialog.scrolls[codes.size() - 2].pos, 7u);
    EXPECT_EQ(bar.GetScrollPos(), 7);
}

TEST_F(ControlsTest, ScrollPositionsStayInTheRangeAPageLeaves) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    bar.GetScrollInfo(&info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 7);
    EXPECT_EQ(info.nPage, 1u);
    // SetScrollPos returns the old position 3, and 12 is clamped to nMax − nPage + 1 = 7.
    EXPECT_EQ(bar.SetScrollPos(12), 3);
    EXPECT_EQ(bar.GetScrollPos(), 7);
    EXPECT_EQ(GetScrollPos(bar.m_hWnd, SB_CTL), 7);
    SCROLLINFO wide{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    bar.SetScrollInfo(&wide);
    bar.SetScrollPos(100);
    // With range 0–100 and page 10, the highest position is 100 − 10 + 1 = 91.
    EXPECT_EQ(bar.GetScrollPos(), 91);
}

TEST_F(ControlsTest, TreeRootItemsWalkInOrderWithTheirData) {
    FillTree(95);
    EXPECT_EQ(tree.GetCount(), 95u);
    int n = 0;
    for (HTREEITEM item = tree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = tree.GetNextItem(item, TVGN_NEXT), ++n) {
        // Item n holds data and text 32 + n, so the walk must follow insertion order.
        EXPECT_EQ(tree.GetItemData(item), static_cast<DWORD_PTR>(32 + n));
        EXPECT_EQ(tree.GetItemText(item), std::string(1, static_cast<char>(32 + n)));
    }
    EXPECT_EQ(n, 95);
}

TEST_F(ControlsTest, CheckBoxStyleSetAgainGivesFreshBoxesThatTakeChecks) {
    FillTree(5);
    HTREEITEM first = tree.GetRootItem();
    tree.SetCheck(first, TRUE);
    // Turning the style off drops the boxes, so the check set earlier is lost and turning the
    // style back on gives unchecked boxes.
    EXPECT_TRUE(tree.ModifyStyle(TVS_CHECKBOXES, 0));
    EXPECT_FALSE(tree.GetCheck(first));
    EXPECT_FALSE(tree.SetCheck(first, TRUE)); // no boxes while the style is off
    EXPECT_TRUE(tree.ModifyStyle(0, TVS_CHECKBOXES));
    EXPECT_FALSE(tree.GetCheck(first));
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr;
         item = tree.GetNextSiblingItem(item)) {
        EXPECT_TRUE(tree.SetCheck(item, TRUE));
        EXPECT_EQ(tree.GetCheck(item), TRUE);
    }
    tree.SetCheck(first, FALSE);
    EXPECT_EQ(tree.GetCheck(first), FALSE);
}

TEST_F(ControlsTest, FirstVisibleItemFollowsScrolling) {
    FillTree(95);
    HTREEITEM first = tree.GetRootItem();
    // Before any scrolling, the first visible item is the first root item.
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), first);
    HTREEITEM tenth = first;
    for (int i = 0; i < 10; ++i) {
        // Ten sibling steps from the first item reach the item whose data is 42.
        tenth = tree.GetNextSiblingItem(tenth);
    }
    tree.SelectSetFirstVisible(tenth);
    EXPECT_EQ(tree.GetFirstVisibleItem(), tenth);
}

TEST_F(ControlsTest, TreeScrollBarStandsLeftOfTheItems) {
    FillTree(95);
    CRect client;
    tree.GetClientRect(client);
    CRect window;
    tree.GetWindowRect(window);
    CPoint origin(0, 0);
    tree.ClientToScreen(&origin);
    // Left of the client area lies the scroll bar, more than the one-pixel border.
    EXPECT_GT(origin.x - window.left, 8);
    // On the right side only the one-pixel border separates the client area from the window edge.
    EXPECT_EQ(window.right - (origin.x + client.Width()), 1);
}

TEST_F(ControlsTest, ProgressBarTakesItsRangeAndReportsThePreviousPosition) {
    CWnd* progress = dialog.GetDlgItem(kProgress);
    progress->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // PBM_SETPOS returns the position before the call: 0 the first time, then 25.
    EXPECT_EQ(progress->SendMessage(PBM_SETPOS, 25), 0);
    EXPECT_EQ(progress->SendMessage(PBM_SETPOS, 49), 25);
    EXPECT_EQ(static_cast<CProgressCtrl*>(progress)->GetPos(), 49);
}

TEST(HostedControl, NeedsControlHostingAndAnswersThroughInvokeHelper) {
    {
        // No other test starts hosting, and ctest runs each test in a process of its own.
        CDialog dialog(kHostingDialog);
        // Without AfxEnableControlContainer, a dialog that hosts a control fails to be created and
        // keeps no window.
        EXPECT_FALSE(dialog.Create(kHostingDialog));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    AfxEnableControlContainer();
    CDialog dialog(kHostingDialog);
    ASSERT_TRUE(dialog.Create(kHostingDialog));
    CWnd* pane = dialog.GetDlgItem(kPane);
    long long image = -1;
    // image starts at −1 so that a result left unwritten would show; a pane with no image returns
    // 0.
    pane->InvokeHelper(image_view::kDispGetImage, DISPATCH_METHOD, VT_I8, &image, nullptr);
    EXPECT_EQ(image, 0);
    long width = 64;
    long height = 48;
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_I4;
    long created = -1;
    // The three VTS_I4 entries describe the three long arguments: a width of 64, a height of 48,
    // and −1.
    pane->InvokeHelper(image_view::kDispCreateBlankImage, DISPATCH_METHOD, VT_I4, &created, params,
                       width, height, -1L);
    pane->InvokeHelper(image_view::kDispGetImage, DISPATCH_METHOD, VT_I8, &image, nullptr);
    ASSERT_NE(image, 0);
    // The 64-bit result is the pane's image pointer, so its width can be read directly.
    EXPECT_EQ(reinterpret_cast<fipWinImage*>(image)->getWidth(), 64u);
    // An unknown id leaves a zero result.
    long unknown = -1;
    pane->InvokeHelper(99, DISPATCH_METHOD, VT_I4, &unknown, nullptr);
    EXPECT_EQ(unknown, 0);
}

} // namespace
