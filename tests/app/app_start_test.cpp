// The application's start-up runs the main dialog modally; however the dialog is closed,
// start-up returns FALSE and the program ends.
#include "tests/app/dialog_fixture.h"

#include "app/ascii_art_app.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// Arms a polling timer that waits for the modal dialog, records whether its title is the main
// dialog's, and then closes it with the given action; it must be armed before the blocking modal
// call, which returns only after the close.
void CloseModalWith(std::function<void(QWidget*)> close, bool* sawMainDialog) {
    WhenModalShows([close = std::move(close), sawMainDialog](QWidget* modal) {
        *sawMainDialog = modal->windowTitle() == "Glyphcast";
        close(modal);
    });
}

// Each way of closing gets a fresh application object; InitInstance must report false, and no main
// window or modal widget may remain, before ExitInstance tidies up.
TEST(ApplicationStart, EscapeOrTheCloseBoxEndsTheProgram) {
    const std::function<void(QWidget*)> closers[] = {
        [](QWidget* modal) {
            // The key press goes straight to the modal widget, as if the user had typed it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
        },
        [](QWidget* modal) { modal->close(); },
    };
    for (const auto& close : closers) {
        CAsciiArtApp app;
        bool sawMainDialog = false;
        CloseModalWith(close, &sawMainDialog);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(sawMainDialog);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        app.ExitInstance();
    }
}

// Escape must end DoModal with IDCANCEL, just as a Cancel button would.
TEST(ApplicationStart, EscapeEndsTheDialogWithCancel) {
    CAsciiArtDlg dlg;
    bool sawMainDialog = false;
    CloseModalWith(
        [](QWidget* modal) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
        },
        &sawMainDialog);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(sawMainDialog);
}

} // namespace
