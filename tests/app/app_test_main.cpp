// Test entry: a QApplication on the offscreen platform with control hosting started, as
// the program's start-up does before its dialog.
#include "platform/window/app.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AfxEnableControlContainer();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
