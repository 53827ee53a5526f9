// Test entry: a QApplication on the offscreen platform with control hosting started, as
// the program's start-up does before its dialog.
#include "platform/window/app.h"

#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// Qt hands events and pooled work between its threads under futex-based locks that the
// thread sanitizer cannot see: a queued call's event is made on the worker and deleted
// on the user-interface thread.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\ncalled_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\nrace:QMetaCallEvent::~QMetaCallEvent\n";
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AfxEnableControlContainer();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
