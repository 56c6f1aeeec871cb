/*
 * Creates the process's one QApplication and renders widgets to PNG files; StartOffscreenQt has to
 * run before a widget is built or handed to SaveSnapshot.
 */
#include "testing/qt_snapshots.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace qx::testing {

void StartOffscreenQt(const char* programName) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform is set above because the QApplication constructor reads it.
    if (QApplication::instance()) return;
    // QApplication keeps argc and argv for its whole life.
    static std::string name;
    static int argc = 1;
    static char* argv[] = {nullptr, nullptr};
    name = programName;
    argv[0] = name.data();
    new QApplication(argc, argv);
}

std::string SnapshotPath(const std::string& directory, const std::string& name) {
    std::filesystem::create_directories(directory);
    return directory + "/" + name + ".png";
}

bool SaveSnapshot(QWidget& widget, const std::string& directory, const std::string& name) {
    QApplication::processEvents();
    // save() is given no format, so Qt takes PNG from the ".png" suffix.
    return widget.grab().save(QString::fromStdString(SnapshotPath(directory, name)));
}

}  // namespace qx::testing
