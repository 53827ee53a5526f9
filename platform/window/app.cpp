// The application object, the program's entry and the start-up of control hosting.
#include "platform/window/app.h"

#include "platform/window/control_factory.h"
#include "platform/window/system.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The application pointer lives in a function-local static, so a global CWinApp constructed before
// main can register itself whatever the order of static initialization.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr; // the one application object
    return app;
}

// Counted per thread. The first CoInitialize returns S_OK and later ones S_FALSE. Two calls leave
// the count at 2, and two CoUninitialize calls bring it back to 0.
thread_local int hostingStarts = 0; // CoInitialize calls not yet released on this thread

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    TheApp() = this;
    if (lpszAppName != nullptr) {
        m_appName = lpszAppName;
        // m_pszAppName points into m_appName, so it stays valid for as long as the object lives.
        m_pszAppName = m_appName.c_str();
    }
}

CWinApp::~CWinApp() {
    // Only the registered object clears the pointer. If several are constructed, the last one is
    // the one registered.
    if (TheApp() == this) {
        TheApp() = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    QApplication::exec();
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL CWinApp::Enable3dControls() {
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIcon(nullptr, MAKEINTRESOURCE(static_cast<int>(nIDResource)));
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIcon(nullptr, lpszResourceName);
}

void CWinApp::OnHelp() {}

int AfxWinMain(int argc, char** argv) {
    QApplication application(argc, argv);
    CWinApp* app = TheApp();
    if (app == nullptr) {
        return -1;
    }
    // With no name given at construction, the program file's name without its extension is used,
    // so "tools/viewer.exe" becomes "viewer". With no arguments the name is empty.
    if (app->m_pszAppName == nullptr) {
        app->m_appName =
            argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toStdString()
                     : std::string();
        app->m_pszAppName = app->m_appName.c_str();
    }
    QApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName));
    // Closing the last window does not by itself end the loop that Run enters.
    QApplication::setQuitOnLastWindowClosed(false);
    // A failed InitInstance skips the loop and returns ExitInstance's result instead.
    if (!app->InitInstance()) {
        return app->ExitInstance();
    }
    return app->Run();
}

CWinApp* AfxGetApp() {
    return TheApp();
}

CWnd* AfxGetMainWnd() {
    return TheApp() == nullptr ? nullptr : TheApp()->m_pMainWnd;
}

LPCTSTR AfxGetAppName() {
    if (TheApp() != nullptr && TheApp()->m_pszAppName != nullptr) {
        return TheApp()->m_pszAppName;
    }
    // Without an application object, the program file's name as the system reports it.
    static std::string name;
    // The string is rewritten on each call that reaches here, so the returned pointer lasts until
    // the next such call. It is empty before the window system's application exists.
    name = QCoreApplication::instance() == nullptr
               ? std::string()
               : QCoreApplication::applicationName().toStdString();
    return name.c_str();
}

HRESULT CoInitialize(LPVOID) {
    return hostingStarts++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (hostingStarts > 0) {
        --hostingStarts;
    }
}

void AfxEnableControlContainer() {
    window_detail::EnableControlHosting();
}
