// The Qt part of the test support (target `qxtesting_qt`, so that tests without Qt do not link
// it): the test program's offscreen Qt application and the PNG snapshots of windows, saved to be
// looked at.
#pragma once

#include <string>

class QWidget;

namespace qx::testing {

// Makes the test program's Qt application once, on the offscreen platform
// (QT_QPA_PLATFORM=offscreen); for a fixture's SetUpTestSuite.
void StartOffscreenQt(const char* programName);

// `<directory>/<name>.png`, the directory made when it is not there.
std::string SnapshotPath(const std::string& directory, const std::string& name);

// Saves `widget` as drawn after the pending events, as SnapshotPath(directory, name); false when
// the file could not be written.
bool SaveSnapshot(QWidget& widget, const std::string& directory, const std::string& name);

}  // namespace qx::testing
