// Menus as lists of items.
#include "platform/window/menu.h"

namespace {

// With MF_BYPOSITION, nIDItem is an index, checked against the item count. Otherwise the first
// item that is not a separator and has that id matches, so duplicate ids resolve to the earliest
// one; -1 means no match.
int PositionOf(const std::vector<CMenu::Item>& items, UINT nIDItem, UINT nFlags) {
    if ((nFlags & MF_BYPOSITION) != 0) {
        return nIDItem < items.size() ? static_cast<int>(nIDItem) : -1;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].separator && items[i].id == nIDItem) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    const bool separator = (nFlags & MF_SEPARATOR) != 0;
    // A separator needs no text and is stored with id 0 and empty text; any other item without
    // text is refused.
    if (!separator && lpszNewItem == nullptr) {
        return FALSE;
    }
    m_items.push_back(Item{separator ? 0 : static_cast<UINT>(nIDNewItem),
                           separator ? std::string() : std::string(lpszNewItem), separator,
                           (nFlags & (MF_GRAYED | MF_DISABLED)) == 0});
    return TRUE;
}

int CMenu::GetMenuItemCount() const {
    return static_cast<int>(m_items.size());
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || nPos >= GetMenuItemCount()) {
        // A missing position gives -1 cast to UINT, that is, all bits set.
        return static_cast<UINT>(-1);
    }
    return m_items[static_cast<size_t>(nPos)].id;
}

std::string CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const {
    const int pos = PositionOf(m_items, nIDItem, nFlags);
    return pos < 0 ? std::string() : m_items[static_cast<size_t>(pos)].text;
}

BOOL CMenu::EnableMenuItem(UINT nIDItem, UINT nEnable) {
    // nEnable serves twice: its MF_BYPOSITION bit picks how the item is looked up, and its grayed
    // and disabled bits give the new state.
    const int pos = PositionOf(m_items, nIDItem, nEnable);
    if (pos < 0) {
        return FALSE;
    }
    m_items[static_cast<size_t>(pos)].enabled = (nEnable & (MF_GRAYED | MF_DISABLED)) == 0;
    return TRUE;
}
