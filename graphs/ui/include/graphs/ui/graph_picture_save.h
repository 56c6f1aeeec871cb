// "Save As Picture..." of the graph windows: the graph as a PNG or a one-page PDF on the
// workstation, where it can be pasted into a document. The name comes from the window
// system's save-file question on this machine; a volume or UNC name typed there
// ("SYS:\PICS\DAY.PNG", "\\ALPHA\SYS\PICS\DAY.PNG") is a file on the current server's volumes,
// reached as the console reaches every server file and never outside the volume
// (graph_picture_target.h). The drawing receives, for a PNG, the caps `pixels` at the screen's
// resolution (IsPictureCaps), for a PDF the page's.
#pragma once

#include <functional>
#include <string>

#include "console/console_session.h"
#include "ui/canvas.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace qx::graphs::ui {
// Asks for a file name (the question titled `question`) and writes the drawing there: a PNG of
// `pixels` or, for a name ending in .pdf (any case), a one-page PDF drawn at the printer's
// resolution whose document title is `graphCaption`, the graph window's caption. Answers false
// when the user cancelled or the file could not be written (after the message).
bool SaveGraphPicture(console::ConsoleSession& console, ::qx::ui::WindowId owner,
                      const std::string& question, const std::string& graphCaption,
                      ::qx::ui::Size pixels,
                      const std::function<void(::qx::ui::Canvas&, ::qx::ui::DeviceCaps)>& draw);
}  // namespace qx::graphs::ui
