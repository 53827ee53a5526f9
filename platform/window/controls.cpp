// Control objects: buttons, scroll bars, progress bars and the tree control.
#include "platform/window/controls.h"

#include "platform/window/control_widgets.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"

#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>

using namespace window_detail;

namespace {

// Only SB_CTL, a scroll bar that is itself a control, is served. Window scroll bars, and windows
// whose widget is not a ScrollBarControl, give null, which callers turn into 0 or FALSE.
ScrollBarControl* ScrollBarOf(HWND hWnd, int nBar) {
    WindowImpl* impl = ToImpl(hWnd);
    return nBar == SB_CTL && impl != nullptr ? dynamic_cast<ScrollBarControl*>(impl->widget.data())
                                             : nullptr;
}

TreeControl* TreeOf(const CWnd* wnd) {
    WindowImpl* impl = ImplOf(wnd);
    return impl == nullptr ? nullptr : dynamic_cast<TreeControl*>(impl->widget.data());
}

// The item's tree must be this control's: handles of other trees are refused.
QTreeWidgetItem* ItemOf(const CWnd* wnd, HTREEITEM hItem) {
    TreeControl* tree = TreeOf(wnd);
    QTreeWidgetItem* item = ToItem(hItem);
    // The sentinel handles are not items. A TVI_ROOT parent therefore yields null, which
    // InsertItem takes as the top level.
    if (tree == nullptr || item == nullptr || hItem == TVI_ROOT || hItem == TVI_LAST ||
        hItem == TVI_FIRST) {
        return nullptr;
    }
    return item->treeWidget() == tree->Tree() ? item : nullptr;
}

// Only text and item data are applied; images and state in the mask are ignored. TVIF_TEXT with a
// null text keeps the current text. The data is stored as a 64-bit integer under Qt::UserRole,
// which GetItemData reads back.
void ApplyItem(QTreeWidgetItem* item, UINT mask, LPCTSTR text, LPARAM lParam) {
    if ((mask & TVIF_TEXT) != 0 && text != nullptr) {
        item->setText(0, QString::fromUtf8(text));
    }
    if ((mask & TVIF_PARAM) != 0) {
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qlonglong>(lParam)));
    }
}

} // namespace

int CButton::GetCheck() const {
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

// Scroll bars.

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL) {
    return OnUi([&] {
        ScrollBarControl* bar = ScrollBarOf(hWnd, nBar);
        if (bar == nullptr || lpsi == nullptr) {
            return 0;
        }
        // The page is set first, so the range below is computed with the new page.
        if ((lpsi->fMask & SIF_PAGE) != 0) {
            bar->setPageStep(static_cast<int>(lpsi->nPage));
        }
        if ((lpsi->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
            const int min = (lpsi->fMask & SIF_RANGE) != 0 ? lpsi->nMin : bar->minimum();
            const int max = (lpsi->fMask & SIF_RANGE) != 0
                                ? lpsi->nMax
                                : bar->maximum() + std::max(bar->pageStep() - 1, 0);
            // With a page, the last position leaves one page in view.
            const int lastPos = max - std::max(bar->pageStep() - 1, 0);
            // For example, nMin 0, nMax 99 and nPage 10 give a Qt range of 0 to 90. If the page
            // exceeds the range, as with nMax 5 and nPage 10, lastPos is -4 and the range
            // collapses to 0 to 0.
            bar->setRange(min, std::max(min, lastPos));
        }
        if ((lpsi->fMask & SIF_POS) != 0) {
            bar->SetPosition(lpsi->nPos);
        }
        return bar->value();
    });
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
    return OnUi([&]() -> BOOL {
        const ScrollBarControl* bar = ScrollBarOf(hWnd, nBar);
        if (bar == nullptr || lpsi == nullptr) {
            return FALSE;
        }
        lpsi->nMin = bar->minimum();
        // Undoes SetScrollInfo's mapping: a Qt maximum of 90 with page 10 reports nMax 99. Every
        // field is filled, whatever fMask asks for.
        lpsi->nMax = bar->maximum() + std::max(bar->pageStep() - 1, 0);
        lpsi->nPage = static_cast<UINT>(bar->pageStep());
        lpsi->nPos = bar->value();
        lpsi->nTrackPos = bar->sliderPosition();
        return TRUE;
    });
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
    return OnUi([&]() -> BOOL {
        // The flags are used as the bar selector, so only SB_CTL finds a bar. Any arrow value
        // other than ESB_DISABLE_BOTH enables the whole bar.
        ScrollBarControl* bar = ScrollBarOf(hWnd, static_cast<int>(wSBflags));
        if (bar == nullptr) {
            return FALSE;
        }
        bar->setEnabled(wArrows != ESB_DISABLE_BOTH);
        return TRUE;
    });
}

int GetScrollPos(HWND hWnd, int nBar) {
    return OnUi([&] {
        const ScrollBarControl* bar = ScrollBarOf(hWnd, nBar);
        return bar == nullptr ? 0 : bar->value();
    });
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL) {
    return OnUi([&] {
        ScrollBarControl* bar = ScrollBarOf(hWnd, nBar);
        if (bar == nullptr) {
            return 0;
        }
        // Returns the position before the change, whereas SetScrollInfo returns the one after it.
        const int previous = bar->value();
        bar->SetPosition(nPos);
        return previous;
    });
}

int CScrollBar::GetScrollPos() const {
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw);
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
    // The zeroed fields stay 0 when the window is not a scroll-bar control. nMax comes back
    // page-adjusted, as GetScrollInfo reports it.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_CTL, &info);
    if (lpMinPos != nullptr) {
        *lpMinPos = info.nMin;
    }
    if (lpMaxPos != nullptr) {
        *lpMaxPos = info.nMax;
    }
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, bRedraw);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    // Returns FALSE only for an invalid window or null info. The result of ::SetScrollInfo is not
    // passed on.
    if (!IsWindow(m_hWnd) || lpScrollInfo == nullptr) {
        return FALSE;
    }
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT) {
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) {
    return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags);
}

// Progress bars.

void CProgressCtrl::SetRange(short nLower, short nUpper) {
    // Both bounds are packed as 16-bit words into lParam for the PBM_SETRANGE handler.
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
}

int CProgressCtrl::SetPos(int nPos) {
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::GetPos() const {
    return OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        const auto* bar =
            impl == nullptr ? nullptr : dynamic_cast<QProgressBar*>(impl->widget.data());
        // A reset QProgressBar reports one below its minimum; the clamp reports the minimum
        // instead. A window without a progress bar reads 0.
        return bar == nullptr ? 0 : std::max(bar->value(), bar->minimum());
    });
}

// The tree control.

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return OnUi([&]() -> HTREEITEM {
        TreeControl* control = TreeOf(this);
        if (control == nullptr || lpInsertStruct == nullptr) {
            return nullptr;
        }
        QTreeWidget* tree = control->Tree();
        QTreeWidgetItem* parent = ItemOf(this, lpInsertStruct->hParent);
        // A null parent, which TVI_ROOT, a null handle or another tree's handle all give, inserts
        // at the top level.
        const int count = parent == nullptr ? tree->topLevelItemCount() : parent->childCount();
        // The default index appends. This covers TVI_LAST and any insert-after value that is not
        // an item of this tree.
        int index = count;
        if (lpInsertStruct->hInsertAfter == TVI_FIRST) {
            index = 0;
        } else if (QTreeWidgetItem* after = ItemOf(this, lpInsertStruct->hInsertAfter)) {
            const int at =
                parent == nullptr ? tree->indexOfTopLevelItem(after) : parent->indexOfChild(after);
            // After an item under a different parent, at is -1 and the new item is appended. After
            // B among A, B, C, at is 1 and the new item goes to index 2, between B and C.
            index = at < 0 ? count : at + 1;
        }
        auto* item = new QTreeWidgetItem;
        const TVITEM& fields = lpInsertStruct->item;
        ApplyItem(item, fields.mask, fields.pszText, fields.lParam);
        // With check boxes on, each new item starts unchecked so its box shows.
        if (control->HasCheckBoxes()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        if (parent == nullptr) {
            tree->insertTopLevelItem(index, item);
        } else {
            parent->insertChild(index, item);
        }
        return ToHandle(item);
    });
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage,
                                UINT nState, UINT nStateMask, LPARAM lParam, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    // Images and state are carried into the structure, but ApplyItem uses only the text and the
    // data.
    TVINSERTSTRUCT insert{hParent, hInsertAfter,
                          TVITEM{nMask, nullptr, nState, nStateMask, const_cast<LPSTR>(lpszItem), 0,
                                 nImage, nSelectedImage, 0, lParam}};
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
    return OnUi([&]() -> BOOL {
        QTreeWidgetItem* item = pItem == nullptr ? nullptr : ItemOf(this, pItem->hItem);
        if (item == nullptr) {
            return FALSE;
        }
        ApplyItem(item, pItem->mask, pItem->pszText, pItem->lParam);
        return TRUE;
    });
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage,
                        int nSelectedImage, UINT nState, UINT nStateMask, LPARAM lParam) {
    TVITEM fields{nMask, hItem,  nState,         nStateMask, const_cast<LPSTR>(lpszItem),
                  0,     nImage, nSelectedImage, 0,          lParam};
    return SetItem(&fields);
}

BOOL CTreeCtrl::DeleteAllItems() {
    return OnUi([&]() -> BOOL {
        TreeControl* control = TreeOf(this);
        if (control == nullptr) {
            return FALSE;
        }
        // QTreeWidget::clear deletes every item, so handles obtained before this call must not be
        // passed in again.
        control->Tree()->clear();
        return TRUE;
    });
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    // Navigation goes through the TVM_GETNEXTITEM message handler rather than through the widget.
    return reinterpret_cast<HTREEITEM>(
        SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return GetNextItem(nullptr, TVGN_ROOT);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXT);
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}

UINT CTreeCtrl::GetCount() const {
    return OnUi([&]() -> UINT {
        TreeControl* control = TreeOf(this);
        if (control == nullptr) {
            return 0;
        }
        UINT count = 0;
        // The iterator visits items at every depth, so a root with two children counts as 3.
        for (QTreeWidgetItemIterator it(control->Tree()); *it != nullptr; ++it) {
            ++count;
        }
        return count;
    });
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    return OnUi([&]() -> BOOL {
        QTreeWidgetItem* item = ItemOf(this, hItem);
        return item != nullptr && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
    });
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    return OnUi([&]() -> BOOL {
        QTreeWidgetItem* item = ItemOf(this, hItem);
        TreeControl* control = TreeOf(this);
        // A found item implies a found tree, so control is not null here. The call fails when the
        // tree was made without TVS_CHECKBOXES.
        if (item == nullptr || !control->HasCheckBoxes()) {
            return FALSE;
        }
        item->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
        return TRUE;
    });
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    return OnUi([&]() -> DWORD_PTR {
        QTreeWidgetItem* item = ItemOf(this, hItem);
        // An item with no data stored reads as 0.
        return item == nullptr ? 0
                               : static_cast<DWORD_PTR>(item->data(0, Qt::UserRole).toLongLong());
    });
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    return OnUi([&]() -> std::string {
        QTreeWidgetItem* item = ItemOf(this, hItem);
        return item == nullptr ? std::string() : item->text(0).toStdString();
    });
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) {
    return OnUi([&]() -> BOOL {
        QTreeWidgetItem* item = ItemOf(this, hItem);
        if (item == nullptr) {
            return FALSE;
        }
        // Only scrolls; the current item and the selection are left unchanged.
        item->treeWidget()->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return TRUE;
    });
}
