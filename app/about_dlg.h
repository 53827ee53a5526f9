// The About box: what the program does and how to use it.
#pragma once

#include "platform/window/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

// Runs a new About box modally; its result does not matter.
void ShowAboutBox();
