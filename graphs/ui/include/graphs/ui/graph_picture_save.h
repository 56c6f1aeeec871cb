// Saving a graph window's drawing to a file of the user's choice: a PNG picture, or a one-page
// PDF for a name ending in ".pdf".
#pragma once

#include <functional>
#include <string>

#include "console/console_session.h"
#include "ui/canvas.h"

namespace qx::graphs::ui {
// Asks for a file name and writes the drawing there: a PNG of `pixels` or, for a name ending
// in .pdf (any case), a one-page PDF drawn at the printer's resolution. Answers false when
// the user cancelled or the file could not be written (after the message).
bool SaveGraphPicture(app::windows::ConsoleSession& console, ::qx::ui::WindowId owner,
                      const std::string& title, ::qx::ui::Size pixels,
                      const std::function<void(::qx::ui::Canvas&, ::qx::ui::DeviceCaps)>& draw);
}  // namespace qx::graphs::ui
