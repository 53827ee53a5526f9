// GoogleTest entry for tests that need a QApplication. Tests need no display: the
// offscreen platform is the default also where the test environment is not set, as when
// the build lists the tests.
#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// Qt hands posted events and its pooled painting work between threads under its own
// futex-based locks, which the thread sanitizer cannot see; the new in one thread and the
// delete in the other then look like a race.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n";
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
