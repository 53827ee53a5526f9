// The standard items of the system menu.
#include "platform/window/system_menu.h"

#include <QWidget>

namespace window_detail {

// Items come in the order Restore, Move, Size, Minimize, Maximize, separator, Close. Move and
// Close are always present; Restore appears when either box style is set.
std::unique_ptr<CMenu> MakeSystemMenu(DWORD style) {
    auto menu = std::make_unique<CMenu>();
    if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0) {
        menu->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
    }
    menu->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    if ((style & WS_THICKFRAME) != 0) {
        menu->AppendMenu(MF_STRING, SC_SIZE, "&Size");
    }
    if ((style & WS_MINIMIZEBOX) != 0) {
        menu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    }
    if ((style & WS_MAXIMIZEBOX) != 0) {
        menu->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    return menu;
}

// For example, a minimised window that Qt still marks maximised gets Restore, Move, Size and
// Maximize enabled and Minimize greyed.
void UpdateSystemMenu(CMenu& menu, const QWidget& window) {
    // A minimised window keeps Qt's maximised flag for its restore, but is not maximised.
    const bool minimised = window.isMinimized();
    const bool maximised = window.isMaximized() && !minimised;
    const auto enable = [&menu](UINT command, bool enabled) {
        menu.EnableMenuItem(command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    enable(SC_RESTORE, maximised || minimised);
    enable(SC_MOVE, !maximised);
    enable(SC_SIZE, !maximised);
    enable(SC_MAXIMIZE, !maximised);
    enable(SC_MINIMIZE, !minimised);
}

} // namespace window_detail
