// The Qt application of the window system's Qt tests: one per test program, on the offscreen
// platform, made the first time a test asks for it.
#pragma once

#include <QApplication>

#include <cstdlib>

namespace qx::ui::testing {

inline void UseOffscreenApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "ui_qt_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace qx::ui::testing
