// Message boxes: modal, owned by a window, captioned with the application's name unless
// the program gives a caption.
#include "platform/window/app.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"

#include <QMessageBox>

using namespace window_detail;

namespace {

QMessageBox::StandardButtons ButtonsOf(UINT type) {
    // The low four bits pick the button set; MB_OK and any unknown value give a single OK button.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(UINT type) {
    // Bits 4 to 7 pick the icon, and an unknown value shows no icon.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ResultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // Ok, and any button not listed above, maps to IDOK.
        return IDOK;
    }
}

} // namespace

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType) {
    // The box is built and run on the user-interface thread, and a caller on another thread waits
    // for the result.
    return OnUi([&] {
        WindowImpl* owner = ToImpl(hWnd);
        QMessageBox box(owner == nullptr ? nullptr : owner->widget->window());
        box.setWindowTitle(QString::fromUtf8(lpCaption != nullptr ? lpCaption : AfxGetAppName()));
        // Plain text format shows any markup in the message literally.
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(lpText == nullptr ? "" : lpText));
        box.setIcon(IconOf(uType));
        box.setStandardButtons(ButtonsOf(uType));
        // For as long as exec runs, the scope marks the nested loop as a dialog's loop.
        const LoopScope scope(LoopKind::Dialog);
        return ResultOf(box.exec());
    });
}
