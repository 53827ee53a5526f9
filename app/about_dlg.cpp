/*
 * Shows the About box, built from its dialog resource, modally; the result is ignored.
 */
#include "app/about_dlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange*) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

void ShowAboutBox() {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}
