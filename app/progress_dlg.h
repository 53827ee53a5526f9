// The modeless dialog shown while a conversion runs: a bar from 0 to 100, a fixed label
// and a Cancel button that only raises a flag for the worker to see.
#pragma once

#include "platform/window/dialog.h"

#include <atomic>

class CProgressDlg : public CDialog {
public:
    explicit CProgressDlg(CWnd* pParent = nullptr);
    ~CProgressDlg() override;

    // Raised by Cancel, never lowered; read by the worker once per row of cells.
    std::atomic<BOOL> m_bCancel{FALSE};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Raises the flag and leaves the dialog open: the run ends it.
    void OnCancel() override;
    void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
