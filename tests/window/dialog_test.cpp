// Dialogs from templates: sizes in dialog units, message routing, modal endings.
#include "tests/window/recording_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs action on the user-interface thread once the current modal loop runs.
void WhenModalRuns(std::function<void()> action) {
    // A zero-delay single shot fires only once an event loop handles events, so a call made just
    // before DoModal runs inside the modal loop that DoModal starts. Any references the action
    // captures must outlive that loop.
    QTimer::singleShot(0, qApp, [action = std::move(action)] { action(); });
}

// Keys go to the widget Qt treats as the active modal one, which is the running dialog while
// DoModal's loop runs.
QWidget* ActiveDialog() {
    return QApplication::activeModalWidget();
}

// Each test gets a fresh dialog created modelessly from the controls template; Control gives the
// Qt widget behind a control id.
class DialogTest : public testing::Test {
protected:
    // ASSERT in SetUp stops the test if Create fails, so the tests may dereference GetDlgItem
    // results.
    void SetUp() override { ASSERT_TRUE(dialog.Create(kControlsDialog)); }
    QWidget* Control(int id) const { return dialog.GetDlgItem(id)->GetWidget(); }

    CRecordingDialog dialog;
};

TEST_F(DialogTest, SizesFollowTheDialogFontInDialogUnits) {
    const QFontMetrics metrics(dialog.GetWidget()->font());
    // The advance of the 52 letters divided by 26 is twice the average width, and (x + 1) / 2
    // rounds it to the nearest pixel: an advance of 338 gives 13, then 7.
    const int averageWidth =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
         1) /
        2;
    // Four horizontal dialog units make one average character width and eight vertical units make
    // one line height, so mapping (0, 0, 4, 8) yields exactly those two base values.
    CRect units(0, 0, 4, 8);
    dialog.MapDialogRect(units);
    EXPECT_EQ(units.right, averageWidth);
    EXPECT_EQ(units.bottom, metrics.height());

    // The template is 300 by 200 dialog units, so the client area must equal that size once
    // mapped.
    CRect expected(0, 0, 300, 200);
    dialog.MapDialogRect(expected);
    CRect client;
    dialog.GetClientRect(client);
    EXPECT_EQ(client, expected);

    // This CRect holds the template's x, y, width and height rather than edges, so after mapping,
    // right and bottom are compared with the widget's size.
    CRect button(7, 7, 50, 14);
    dialog.MapDialogRect(button);
    const QRect shown = Control(kGoButton)->geometry();
    EXPECT_EQ(shown.topLeft(), QPoint(button.left, button.top));
    EXPECT_EQ(shown.size(), QSize(button.right, button.bottom));
}

TEST_F(DialogTest, CaptionsKeepTheirMnemonicAndMultiLineButtonsWrap) {
    // The '&' before the mnemonic letter stays in the Qt text, where it also marks the shortcut.
    EXPECT_EQ(static_cast<QPushButton*>(Control(kGoButton))->text(), "&Go");
    const QString wrapped = static_cast<QPushButton*>(Control(kWrapButton))->text();
    // The button is 57 units wide with BS_MULTILINE, too narrow for its caption. Putting spaces
    // back for the newlines must give the caption again, so the breaks take the place of spaces.
    EXPECT_TRUE(wrapped.contains('\n')) << wrapped.toStdString();
    EXPECT_EQ(QString(wrapped).replace('\n', ' '), "Save Result As &Image");
}

TEST_F(DialogTest, OnCommandSeesEveryCommandBeforeTheTables) {
    // Go reaches OnCommand first and then the derived table's handler. The check box has no entry
    // in the derived table, so after OnCommand it is handled by the base table.
    static_cast<QPushButton*>(Control(kGoButton))->click();
    QTest::mouseClick(Control(kCheckBox), Qt::LeftButton);
    const std::vector<std::string> expected{"OnCommand:1001", "go", "OnCommand:1002", "base:check"};
    EXPECT_EQ(dialog.calls, expected);
}

TEST_F(DialogTest, UnhandledMessagesGetDefaultHandling) {
    // No entry handles WM_SETTEXT or BM_SETCHECK: the system's own handling does.
    dialog.GetDlgItem(kValueBox)->SetWindowText("7");
    // Text and check state set by the program raise nothing that reaches OnCommand, which is why
    // calls stays empty.
    EXPECT_EQ(dialog.GetDlgItem(kValueBox)->GetWindowTextString(), "7");
    dialog.GetDlgItem(kCheckBox)->SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(dialog.GetDlgItem(kCheckBox)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(DialogTest, DataExchangeMovesCheckStatesBothWays) {
    // UpdateData(FALSE) writes linkChecked into the check box through DDX_Check. The click toggles
    // the box, and UpdateData(TRUE) reads the unchecked state back as 0.
    dialog.linkChecked = 1;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(dialog.GetDlgItem(kCheckBox)->SendMessage(BM_GETCHECK), BST_CHECKED);
    QTest::mouseClick(Control(kCheckBox), Qt::LeftButton);
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.linkChecked, 0);
}

TEST_F(DialogTest, AutomaticRadioButtonsClearTheirGroup) {
    // kRadioA carries WS_GROUP and B and C follow it without one, so the three make one group and
    // a click on C clears A.
    dialog.GetDlgItem(kRadioA)->SendMessage(BM_SETCHECK, BST_CHECKED);
    QTest::mouseClick(Control(kRadioC), Qt::LeftButton);
    EXPECT_EQ(dialog.GetDlgItem(kRadioA)->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(dialog.GetDlgItem(kRadioC)->SendMessage(BM_GETCHECK), BST_CHECKED);
    // Clicking the checked one keeps it checked.
    QTest::mouseClick(Control(kRadioC), Qt::LeftButton);
    EXPECT_EQ(dialog.GetDlgItem(kRadioC)->SendMessage(BM_GETCHECK), BST_CHECKED);
}

TEST_F(DialogTest, EditTextComesBackExactlyAsSet) {
    // The text uses "\r\n" breaks, so an exact length and content match shows the pairs are
    // neither dropped nor turned into single newlines.
    const char* const text = "C:\\pictures\\cat.png\r\nDimensions: (300,200)\r\nBitsPerPixel: 24";
    CWnd* box = dialog.GetDlgItem(kStatsBox);
    box->SetWindowText(text);
    char buffer[2048];
    // The returned count excludes the terminator.
    EXPECT_EQ(box->GetWindowText(buffer, sizeof buffer), static_cast<int>(std::strlen(text)));
    EXPECT_STREQ(buffer, text);
    // A short buffer gets the start and the terminator.
    char shortBuffer[5];
    // Five bytes hold four characters, 'C', ':', '\' and 'p', plus the terminator.
    EXPECT_EQ(box->GetWindowText(shortBuffer, sizeof shortBuffer), 4);
    EXPECT_STREQ(shortBuffer, "C:\\p");
    // The box shows three lines and cannot be typed into.
    QTest::keyClicks(Control(kStatsBox), "xyz");
    EXPECT_EQ(box->GetWindowTextString(), text);
}

TEST_F(DialogTest, DisabledControlsTakeNoInput) {
    // A disabled button takes no click, so no OnCommand or Go entry is recorded.
    dialog.GetDlgItem(kGoButton)->EnableWindow(FALSE);
    QTest::mouseClick(Control(kGoButton), Qt::LeftButton);
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_FALSE(dialog.GetDlgItem(kGoButton)->IsWindowEnabled());
}

TEST_F(DialogTest, ClientAndScreenCoordinatesMapBothWays) {
    CWnd* tree = dialog.GetDlgItem(kTree);
    CRect client;
    tree->GetClientRect(client);
    CRect mapped = client;
    // Sending the tree's client rectangle out to the screen and back into the dialog puts it in
    // the same coordinates as the window rectangle below. WS_EX_LEFTSCROLLBAR is what places the
    // scroll bar on the left.
    tree->ClientToScreen(mapped);
    dialog.ScreenToClient(mapped);
    CRect window;
    tree->GetWindowRect(window);
    dialog.ScreenToClient(window);
    // The tree's client area lies inside its border and right of its scroll bar.
    EXPECT_GT(mapped.left, window.left + 1);
    EXPECT_EQ(mapped.right, window.right - 1);
    EXPECT_EQ(mapped.top, window.top + 1);
    EXPECT_EQ(mapped.Width(), client.Width());
}

TEST_F(DialogTest, SetWindowPosPlacesAChildInClientCoordinates) {
    CWnd* button = dialog.GetDlgItem(kGoButton);
    // SetWindowPos takes x, y, width and height, so 70, 100, 140, 50 gives the rectangle (70, 100,
    // 210, 150). SWP_NOZORDER makes the null insert-after window irrelevant.
    button->SetWindowPos(nullptr, 70, 100, 140, 50, SWP_NOZORDER | SWP_NOOWNERZORDER);
    CRect placed;
    button->GetWindowRect(placed);
    dialog.ScreenToClient(placed);
    EXPECT_EQ(placed, CRect(70, 100, 210, 150));
}

// A modeless dialog that destroys itself from its own button's click.
class CSelfClosingDialog : public CDialog {
public:
    CSelfClosingDialog() : CDialog(kControlsDialog) {}

protected:
    // DestroyWindow runs inside this button's own click handling. The test checks that m_hWnd is
    // cleared at once and that the widget goes only when deferred deletions are delivered.
    void OnGo() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClosingDialog, CDialog)
ON_BN_CLICKED(kGoButton, &CSelfClosingDialog::OnGo)
END_MESSAGE_MAP()

TEST(ModelessDialog, DestroyingItselfFromAButtonClickIsSafe) {
    CSelfClosingDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsDialog));
    // QPointer turns null when the widget is deleted, so the deletion can be checked without a
    // dangling pointer.
    const QPointer<QWidget> window = dialog.GetWidget();
    auto* button = static_cast<QPushButton*>(dialog.GetDlgItem(kGoButton)->GetWidget());
    button->click();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // Delivers the pending DeferredDelete events now instead of waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(ModalDialog, EnterEndsWithOkAndEscapeWithCancel) {
    struct Case {
        Qt::Key key;
        int result;
        const char* handler;
    };
    // Enter ends through OnOK, which records "OnOK" and returns IDOK. Escape returns IDCANCEL and
    // never passes OnOK; its empty handler name makes sawOk false.
    for (const Case& c : {Case{Qt::Key_Return, IDOK, "OnOK"}, Case{Qt::Key_Escape, IDCANCEL, ""}}) {
        // A new dialog for each case keeps one case's calls out of the next.
        CRecordingDialog dialog;
        WhenModalRuns([&] {
            // The focus is on the tree, which does not take Enter itself.
            dialog.GetDlgItem(kTree)->SetFocus();
            QTest::keyClick(ActiveDialog(), c.key);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        // After DoModal returns, the window is gone and m_hWnd is null.
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        const bool sawOk =
            std::find(dialog.calls.begin(), dialog.calls.end(), "OnOK") != dialog.calls.end();
        EXPECT_EQ(sawOk, std::string(c.handler) == "OnOK");
    }
}

TEST(ModalDialog, EnterOnAFocusedButtonPressesThatButton) {
    CRecordingDialog dialog;
    WhenModalRuns([&] {
        dialog.GetDlgItem(kGoButton)->SetFocus();
        // With Go focused, Enter clicks Go, logging OnCommand:1001 and "go", and ends nothing.
        // EndDialog(42) then ends the loop, so DoModal returns 42.
        QTest::keyClick(ActiveDialog(), Qt::Key_Return);
        dialog.EndDialog(42);
    });
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnCommand:1001", "go"}));
}

TEST(ModalDialog, TheCloseBoxEndsWithCancelThroughSystemCommand) {
    CRecordingDialog dialog;
    // Closing the modal widget arrives as WM_SYSCOMMAND with SC_CLOSE, recorded once, and the
    // dialog ends with IDCANCEL.
    WhenModalRuns([] { ActiveDialog()->close(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.sysCommands, std::vector<UINT>{SC_CLOSE});
}

// Records client rectangles while the dialog initialises, before it is first shown.
class CInitProbeDialog : public CDialog {
public:
    CInitProbeDialog() : CDialog(kControlsDialog) {}
    // Gives each control's client rectangle in dialog client coordinates, in the order tree, stats
    // box, value box, Go.
    std::vector<CRect> Rects() const {
        std::vector<CRect> rects;
        for (int id : {kTree, kStatsBox, kValueBox, kGoButton}) {
            CRect client;
            GetDlgItem(id)->GetClientRect(client);
            GetDlgItem(id)->ClientToScreen(client);
            ScreenToClient(client);
            rects.push_back(client);
        }
        return rects;
    }
    std::vector<CRect> atInit;

protected:
    BOOL OnInitDialog() override {
        // The base OnInitDialog runs first. Returning TRUE leaves the choice of initial focus to
        // the system.
        CDialog::OnInitDialog();
        atInit = Rects();
        return TRUE;
    }
};

TEST(ModalDialog, ClientAreasAreKnownBeforeTheDialogShows) {
    CInitProbeDialog dialog;
    std::vector<CRect> shown;
    WhenModalRuns([&] {
        // Measured while DoModal's loop runs, after the dialog is shown; they must match what
        // OnInitDialog saw.
        shown = dialog.Rects();
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.atInit, shown);
}

TEST(ModalDialog, AMissingTemplateFails) {
    // FindDialogTemplate has no template for 999, so DoModal returns -1.
    CRecordingDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(ModelessDialog, CenteredOnTheScreenAndHiddenUntilShown) {
    CRecordingDialog dialog(kModelessDialog);
    // The modeless template lacks WS_VISIBLE, so the window stays hidden until ShowWindow.
    // DS_CENTER places it in the middle of the screen's available area.
    ASSERT_TRUE(dialog.Create(kModelessDialog, nullptr));
    QWidget* window = dialog.GetWidget();
    EXPECT_FALSE(window->isVisible());
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(window->isVisible());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // The expected left is work.left + (work.width - frame.width) / 2: a 1920-wide area and a
    // 400-wide frame give 760. One pixel of slack covers the rounding of odd differences.
    EXPECT_LE(std::abs(frame.left() - (work.left() + (work.width() - frame.width()) / 2)), 1);
    EXPECT_LE(std::abs(frame.top() - (work.top() + (work.height() - frame.height()) / 2)), 1);
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(IsWindow(dialog.m_hWnd));
}

} // namespace
