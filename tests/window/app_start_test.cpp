// The program's entry: AfxWinMain makes the application, runs InitInstance, then
// ExitInstance, in the order the application object expects. This executable has no
// QApplication of its own: AfxWinMain makes it.
#include "tests/window/recording_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CStartUpApp : public CWinApp {
public:
    std::vector<std::string> steps;
    INT_PTR dialogResult = 0;

    BOOL InitInstance() override {
        steps.push_back(CoInitialize(nullptr) == S_OK ? "com" : "com-again");
        AfxEnableControlContainer();
        steps.push_back(Enable3dControls() ? "3d" : "no-3d");
        CRecordingDialog dialog;
        m_pMainWnd = &dialog;
        // The user closes the dialog with Escape.
        QTimer::singleShot(
            0, qApp, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        dialogResult = dialog.DoModal();
        m_pMainWnd = nullptr;
        steps.push_back("dialog");
        return FALSE;
    }
    int ExitInstance() override {
        CoUninitialize();
        steps.push_back("exit");
        return CWinApp::ExitInstance();
    }
};

CStartUpApp theApp;
int savedArgc = 0;
char** savedArgv = nullptr;

TEST(AppStartUp, InitInstanceRunsTheDialogThenExitInstanceOnce) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_EQ(AfxWinMain(savedArgc, savedArgv), 0);
    EXPECT_EQ(theApp.steps, (std::vector<std::string>{"com", "3d", "dialog", "exit"}));
    EXPECT_EQ(theApp.dialogResult, IDCANCEL);
    // The application's name is the program file's name without its extension.
    EXPECT_STREQ(theApp.m_pszAppName, "window_app_tests");
    EXPECT_EQ(CoInitialize(nullptr), S_OK); // released again by ExitInstance
    CoUninitialize();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    return RUN_ALL_TESTS();
}
