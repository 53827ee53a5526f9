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

    // The worker moves the bar once per row of cells, but the bar shows only a hundred
    // positions, and each move waits for the user-interface thread: moves to the position
    // already shown are left out. Worker thread only.
    void SetBarPos(int nPos);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Raises the flag and leaves the dialog open: the run ends it.
    void OnCancel() override;
    void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    int m_nBarPos = -1; // the last position sent to the bar; none yet
};
