// Template of the progress dialog shown while a conversion runs: created hidden, no
// close box, centred.
#include "res/dialog_templates.h"
#include "res/resource.h"

#include "platform/window/window_styles.h"

// The template is built once, on the first call, as a function-local static, so every caller gets
// the same object and may keep its address.
const DialogTemplate& ProgressDialogTemplate() {
    // The bar and label span x 7 to 248, which leaves a 7-unit margin on both sides of the
    // 255-wide dialog; Cancel's middle at 105 + 50/2 = 130 sits close to the centre, 127.5.
    static const DialogTemplate tmpl{
        IDD_PROGRESS,
        "",
        0,
        0,
        255,
        57,
        WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | DS_SETFOREGROUND |
            DS_CONTROL | DS_CENTER,
        WS_EX_TOOLWINDOW,
        "MS Sans Serif",
        8,
        {
            {IDC_PROGRESS_BAR, ControlKind::ProgressBar, nullptr, 7, 19, 241, 14,
             WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
            {IDC_PROGRESS_LABEL, ControlKind::StaticText, "Processing...", 7, 7, 241, 8,
             WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0},
            {IDC_PROGRESS_CANCEL, ControlKind::PushButton, "Cancel", 105, 36, 50, 14,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        },
    };
    return tmpl;
}
