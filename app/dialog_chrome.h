// Helpers of the main dialog's frame.
#pragma once

#include "platform/win_types.h"

class CMenu;

// Appends a separator and the About item (command 16) to the system menu; nothing when
// there is no menu or the item's text is missing or empty.
void AppendAboutItem(CMenu* pSysMenu, LPCSTR lpszAbout);
