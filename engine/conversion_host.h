// What the conversion worker reads from and writes to the main dialog.
// The dialog derives from this class: the data members below are the dialog's own
// members under their usual names, and the dialog implements the window operations,
// each of which runs on the user-interface thread (and blocks the worker until done,
// as a sent message does). Tests derive a small fake from it.
#pragma once

#include "platform/win_types.h"

class CGlyphSet;
class fipWinImage;

class CConversionHost {
public:
    virtual ~CConversionHost() = default;

    // Character tree 1002: root items walked with TVGN_ROOT, then TVGN_NEXT.
    virtual HTREEITEM GetNextCharItem(HTREEITEM hItem, UINT nCode) = 0;
    virtual DWORD_PTR GetCharItemData(HTREEITEM hItem) = 0;
    virtual BOOL GetCharItemCheck(HTREEITEM hItem) = 0;

    // Text of the threshold box 1027, as GetWindowText gives it.
    virtual int GetThresholdText(LPSTR lpszBuffer, int nMaxCount) = 0;

    // Message box owned by the dialog (OK button, default caption).
    virtual int ShowWorkerMessage(LPCSTR lpszText) = 0;

    // Progress dialog m_pProgressDlg: PBM_SETPOS on its bar 1013, and its cancel flag.
    virtual void SetProgressPos(int nPos) = 0;
    virtual BOOL IsCancelRequested() = 0;

    // Output pane 1046.
    virtual void ClearOutputImage() = 0;
    virtual void CreateBlankOutputImage(int nWidth, int nHeight) = 0;
    virtual void InvalidateOutputPane() = 0;
    virtual fipWinImage* GetOutputImage() = 0;

    // Set before the worker starts; unchanged while it runs.
    CGlyphSet* m_pGlyphSet = nullptr;
    fipWinImage* m_pGreyImage = nullptr;
    fipWinImage* m_pColorImage = nullptr;
    int m_nArtMode = 0;

    // Written by the worker; read by the user-interface thread only after it has ended.
    int m_nCols = 0;
    int m_nRows = 0;
    BYTE* m_pCharGrid = nullptr;
    DWORD* m_pColorGrid = nullptr;
};
