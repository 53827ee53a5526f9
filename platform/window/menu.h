// Menus: the dialog's own system menu, to which the program appends items.
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_styles.h"

#include <string>
#include <vector>

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = reinterpret_cast<HMENU>(this);

    // MF_SEPARATOR, or MF_STRING with a command id and a text ('&' marks a mnemonic).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    int GetMenuItemCount() const;
    // The command id of the item at nPos; 0 for a separator, -1 when there is none.
    UINT GetMenuItemID(int nPos) const;
    // The item's text, found by position (MF_BYPOSITION) or by command id.
    std::string GetMenuString(UINT nIDItem, UINT nFlags) const;
    BOOL EnableMenuItem(UINT nIDItem, UINT nEnable);

    struct Item {
        UINT id;
        std::string text;
        bool separator;
        bool enabled;
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
