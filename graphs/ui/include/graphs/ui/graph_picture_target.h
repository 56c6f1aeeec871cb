// Where "Save As Picture..." writes, and which surface a graph's drawing is on.
#pragma once

#include <string>

#include "console/console_session.h"
#include "ui/canvas.h"
#include "ui/geometry.h"

namespace qx::graphs::ui {

// The drawing of SaveGraphPicture receives for a PNG the caps `pixels` at the screen's
// resolution, for a PDF the page's; this tells the PNG's apart.
bool IsPictureCaps(const ::qx::ui::DeviceCaps& caps, ::qx::ui::Size pixels);

// Where a chosen name is written on this machine: a local path as it is (".png" added when the
// name has no extension; nothing for a directory), a volume or UNC path ("SYS:\PICS\DAY.PNG",
// "\\ALPHA\SYS\PICS\DAY.PNG") through the volumes of the network; empty when such a path
// reaches no file of a volume.
std::string PictureTarget(console::ConsoleSession& console, const std::string& chosen);

}  // namespace qx::graphs::ui
