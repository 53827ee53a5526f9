#include "app/ascii_art_app.h"

#include "app/ascii_art_dlg.h"

BEGIN_MESSAGE_MAP(CAsciiArtApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CAsciiArtApp::InitInstance() {
    // Start-up goes on whatever control hosting reports.
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    Enable3dControls();

    {
        CAsciiArtDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    // The dialog is gone: leave no pointer to it behind.
    m_pMainWnd = nullptr;

    // The program ends here, without an application message loop.
    return FALSE;
}

int CAsciiArtApp::ExitInstance() {
    CoUninitialize();
    return CWinApp::ExitInstance();
}
