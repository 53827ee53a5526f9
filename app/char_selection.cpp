// The character tree with its All and None buttons, and the eight glyph sets.
#include "app/ascii_art_dlg.h"
#include "app/text_size_table.h"
#include "engine/glyph_set.h"

#include <cstdio>

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

} // namespace

void CAsciiArtDlg::FillCharacterTree() {
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        char text[2];
        std::snprintf(text, sizeof text, "%c", c);
        HTREEITEM hItem = m_CharTree.InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
        m_CharTree.SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, c);
    }
    // Setting the style on the filled tree makes it create its check-box images anew.
    m_CharTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_CharTree.ModifyStyle(0, TVS_CHECKBOXES);
    SetAllChecks(TRUE);
}

void CAsciiArtDlg::SetAllChecks(BOOL bCheck) {
    for (HTREEITEM hItem = m_CharTree.GetNextItem(nullptr, TVGN_ROOT); hItem != nullptr;
         hItem = m_CharTree.GetNextItem(hItem, TVGN_NEXT)) {
        m_CharTree.SetCheck(hItem, bCheck);
    }
}

void CAsciiArtDlg::BuildGlyphSets() {
    delete[] m_pGlyphSets;
    m_pGlyphSets = nullptr;
    m_pGlyphSets = new CGlyphSet[kTextSizeCount];
    for (int i = 0; i < kTextSizeCount; ++i) {
        m_pGlyphSets[i].Build(TextSizeTable[i]);
    }
}

void CAsciiArtDlg::OnSelectAll() {
    SetAllChecks(TRUE);
}

void CAsciiArtDlg::OnSelectNone() {
    SetAllChecks(FALSE);
}

void CAsciiArtDlg::OnCharTreeNotify(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
}
