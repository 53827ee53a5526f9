// What the conversion worker asks of the window that runs it while it works: its message,
// the progress bar with its cancel flag, and the output pane. The main dialog implements
// each call on the user-interface thread (blocking the worker until done, as a sent
// message does); tests and tools implement them without windows.
#pragma once

#include "platform/win_types.h"

class fipWinImage;

class CConversionHost {
public:
    virtual ~CConversionHost() = default;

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
};
