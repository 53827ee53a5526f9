// The system menu of a window with WS_SYSMENU: its standard items, and their greying by
// the window's state each time the menu opens.
#pragma once

#include "platform/window/menu.h"

#include <memory>

class QWidget;

namespace window_detail {

// The system menu that a window with WS_SYSMENU starts with.
std::unique_ptr<CMenu> MakeSystemMenu(DWORD style);

// Enables and greys the standard items for the window's present state: Restore only
// when maximised or minimised; Move, Size and Maximize not when maximised; Minimize not
// when minimised. The program's own items are left as they are.
void UpdateSystemMenu(CMenu& menu, const QWidget& window);

} // namespace window_detail
