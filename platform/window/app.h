// The application object and start-up: AfxWinMain creates the window system's
// application, runs InitInstance of the one CWinApp, then ExitInstance.
#pragma once

#include "platform/win_types.h"
#include "platform/window/wnd.h"

#include <string>

using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the application's message loop until the last window closes.
    virtual int Run();
    virtual int ExitInstance();

    BOOL Enable3dControls();
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;

    // The program file's name without its extension unless given at construction.
    LPCTSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;

    // The standard help command: there is no help system to start here.
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(int argc, char** argv);
    std::string m_appName;
};

// The program's entry: call it from main. Returns ExitInstance's result.
int AfxWinMain(int argc, char** argv);
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();

// Start-up of control hosting on the calling thread (COM's part), released again by
// CoUninitialize; S_FALSE when it was already started.
HRESULT CoInitialize(LPVOID pvReserved);
void CoUninitialize();
// Allows dialogs to host controls (the image view); without it such dialogs fail.
void AfxEnableControlContainer();
