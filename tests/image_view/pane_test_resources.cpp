// The resources of the pane tests: one dialog holding an input and an output pane.
#include "tests/image_view/pane_test_resources.h"

#include "platform/window/window_styles.h"

// Returns the one template for kPaneDialog and null for any other id. Its two image-view panes sit
// side by side at x 3 and x 152, each 145 by 110 dialog units.
const DialogTemplate* FindDialogTemplate(int id) {
    static const DialogTemplate panes{
        kPaneDialog,
        "Panes",
        0,
        0,
        300,
        120,
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        0,
        "MS Sans Serif",
        8,
        {
            {kInputPane, ControlKind::ImageView, nullptr, 3, 3, 145, 110,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
            {kOutputPane, ControlKind::ImageView, nullptr, 152, 3, 145, 110,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        },
    };
    return id == kPaneDialog ? &panes : nullptr;
}

// The tests use no strings: every id gives null.
const char* FindStringResource(int) {
    return nullptr;
}

// The tests use no icons: every id gives an empty list.
std::vector<IconImage> FindIconResource(int) {
    return {};
}
