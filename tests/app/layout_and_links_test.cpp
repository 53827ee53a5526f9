// Proportional layout on resizing, and the Link Views check box.
#include "tests/app/dialog_fixture.h"
#include "tests/app/pane_helpers.h"

#include "app/layout_id_table.h"

#include <QStyle>

#include <map>

namespace {

// Controls without a border keep exactly their recorded rectangles.
const int kBorderless[] = {IDC_LOAD_IMAGE,    IDC_CONVERT,     IDC_SELECT_ALL,
                           IDC_CHARS_GROUP,   IDC_STATS_GROUP, IDC_TEXT_SIZE_BAR,
                           IDC_THRESHOLD_BAR, IDC_INPUT_LABEL, IDC_MODE_DENSE_COLOR,
                           IDC_TOOLTIPS,      IDC_INPUT_PANE,  IDC_OUTPUT_PANE};

// Fixture that adds rectangle reads and client resizing to the main dialog, for comparing layouts
// before and after resizes.
class LayoutTest : public MainDialogTest {
protected:
    // Converts a control's screen rectangle into dialog client coordinates, so the comparisons do
    // not depend on where the window sits on screen.
    CRect PlaceOf(int id) {
        CRect rect;
        Item(id)->GetWindowRect(&rect);
        dlg.ScreenToClient(&rect);
        return rect;
    }
    // Takes a snapshot of the client rectangle of every borderless control, keyed by id.
    std::map<int, CRect> Places() {
        std::map<int, CRect> places;
        for (int id : kBorderless) {
            places[id] = PlaceOf(id);
        }
        return places;
    }
    CRect Client() {
        CRect client;
        dlg.GetClientRect(&client);
        return client;
    }
    // Resizes the dialog's client area as dragging its frame would.
    void ResizeClient(int width, int height) {
        // Resizing the widget only queues the change; processing events lets the dialog's size
        // handling lay out the controls before the asserts read the new client size.
        dlg.GetWidget()->resize(width, height);
        QApplication::processEvents();
        ASSERT_EQ(Client().Width(), width);
        ASSERT_EQ(Client().Height(), height);
    }
};

// Growing the client, shrinking it to odd sizes such as half plus 3 and a third, and then
// returning must land on exactly the starting rectangles; layout that worked from the current
// positions would build up rounding drift over the three steps.
TEST_F(LayoutTest, BorderlessControlsComeBackToTheirPlaces) {
    const CRect start = Client();
    const std::map<int, CRect> before = Places();
    ResizeClient(start.Width() + 301, start.Height() + 77);
    ResizeClient(start.Width() / 2 + 3, start.Height() / 3);
    ResizeClient(start.Width(), start.Height());
    const std::map<int, CRect> after = Places();
    for (int id : kBorderless) {
        EXPECT_EQ(after.at(id), before.at(id)) << id;
    }
}

// Each coordinate of each control doubles exactly with the client, for example a control at left
// 10 moves to 20.
TEST_F(LayoutTest, DoublingTheClientDoublesEveryBorderlessControl) {
    const CRect start = Client();
    const std::map<int, CRect> before = Places();
    ResizeClient(start.Width() * 2, start.Height() * 2);
    for (int id : kBorderless) {
        const CRect was = before.at(id);
        EXPECT_EQ(PlaceOf(id), CRect(was.left * 2, was.top * 2, was.right * 2, was.bottom * 2))
            << id;
    }
}

// A minimise leaves the client empty; restoring must still put every control back where it was.
TEST_F(LayoutTest, MinimiseAndRestoreBringEveryControlBack) {
    const std::map<int, CRect> before = Places();
    dlg.ShowWindow(SW_MINIMIZE);
    QApplication::processEvents();
    dlg.ShowWindow(SW_RESTORE);
    QApplication::processEvents();
    EXPECT_EQ(Places(), before);
}

// Maximising refits the zoomed picture, so its scale changes, and a FitImage call afterwards must
// change nothing; a zoom made while maximised must then survive the restore.
TEST_F(LayoutTest, MaximisingFitsThePanesAndRestoringKeepsTheirZoom) {
    dlg.m_InputPane.LoadImageFile(TestDataPath("chelsea.png").c_str());
    image_view::ImageViewWidget* input = ViewOf(dlg.m_InputPane);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(dlg.m_InputPane.GetImage(), nullptr);

    ZoomIn(input);
    const double zoomed = input->viewState().scale;
    dlg.ShowWindow(SW_MAXIMIZE);
    QApplication::processEvents();
    const image_view::ViewState maximised = input->viewState();
    EXPECT_NE(maximised.scale, zoomed);
    dlg.m_InputPane.FitImage();
    EXPECT_EQ(input->viewState(), maximised); // already fitted

    ZoomIn(input);
    const double zoomedAgain = input->viewState().scale;
    dlg.ShowWindow(SW_RESTORE);
    QApplication::processEvents();
    EXPECT_EQ(input->viewState().scale, zoomedAgain);
}

TEST_F(MainDialogTest, LinkViewsCouplesAndUncouplesBothPanes) {
    dlg.m_InputPane.LoadImageFile(TestDataPath("chelsea.png").c_str());
    // The output pane needs an image of its own before its zoom can move; the dimensions are
    // arbitrary.
    dlg.m_OutputPane.CreateBlankImage(451, 300, -1);
    image_view::ImageViewWidget* input = ViewOf(dlg.m_InputPane);
    image_view::ImageViewWidget* output = ViewOf(dlg.m_OutputPane);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);

    // Linked from the start: zooming either pane moves the other.
    ZoomIn(input);
    EXPECT_EQ(output->viewState(), input->viewState());
    ZoomIn(output);
    EXPECT_EQ(input->viewState(), output->viewState());

    // Click only sends the command and does not toggle the box, so the check state is set first;
    // the handler copies it into m_bLinkViews.
    Item(IDC_LINK_VIEWS)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    Click(IDC_LINK_VIEWS);
    EXPECT_FALSE(dlg.m_bLinkViews);
    const image_view::ViewState outputBefore = output->viewState();
    // While unlinked, zooming either pane must leave the other pane's view state exactly as it
    // was.
    ZoomIn(input);
    EXPECT_EQ(output->viewState(), outputBefore);
    const image_view::ViewState inputBefore = input->viewState();
    ZoomIn(output);
    EXPECT_EQ(input->viewState(), inputBefore);

    Item(IDC_LINK_VIEWS)->SendMessage(BM_SETCHECK, BST_CHECKED);
    Click(IDC_LINK_VIEWS);
    EXPECT_TRUE(dlg.m_bLinkViews);
    ZoomIn(output);
    EXPECT_EQ(input->viewState(), output->viewState());
}

} // namespace

namespace {

// The first layout pass keeps every bordered control inside its frame, at its template
// size less its border and, for the tree, its scroll bar.
TEST_F(LayoutTest, BorderedControlsKeepTheirTemplateSizeAtFirstShow) {
    // Ties a bordered control to the group box that frames it.
    struct Framed {
        int id;
        int frameId;
        CRect units;
        int scrollBars; // vertical scroll bars outside the client area
    };
    // The rectangles are in dialog units; MapDialogRect turns them into pixels for the dialog's
    // font.
    const Framed framed[] = {
        {IDC_IMAGE_STATS, IDC_STATS_GROUP, CRect(14, 252, 200, 333), 0},
        {IDC_CHAR_TREE, IDC_CHARS_GROUP, CRect(284, 259, 327, 334), 1},
    };
    for (const Framed& f : framed) {
        CRect expected = f.units;
        dlg.MapDialogRect(expected);
        const CRect place = PlaceOf(f.id);
        const CRect frame = PlaceOf(f.frameId);
        const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Four pixels are allowed for a border of two on each side, plus the style's scroll-bar
        // width for the tree, whose vertical bar lies outside its client area.
        EXPECT_GE(place.Width(), expected.Width() - 4 - f.scrollBars * scrollBar) << f.id;
        EXPECT_GE(place.Height(), expected.Height() - 4) << f.id;
        // Each control must lie wholly inside its frame, edges included.
        EXPECT_TRUE(frame.left <= place.left && place.right <= frame.right &&
                    frame.top <= place.top && place.bottom <= frame.bottom)
            << f.id;
    }
}

} // namespace
