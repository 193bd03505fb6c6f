#pragma once
// The one Qt application of the view tests, shared by every test file.
#include <QApplication>

namespace tillora::test {

// Made on first use and never destroyed: Qt's own statics go first at exit, and an application
// destroyed after them crashes. The tests open and close many windows one after another: Qt's
// own quitting when the last window closes would leave an end in the queue for a later test's
// event loop, which would then return at once; the main window ends the program by itself.
inline QApplication& view_application() {
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QApplication(argc, argv);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace tillora::test
