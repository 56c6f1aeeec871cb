// The server volume browser: SELECT_LICENSE_FILE (QUICK_FN for a path to save to) with its
// volumes, directories and files lists, the Macintosh name space, the NT shares and the NT
// directory query. The profile editor's file pages, the METER.LOG path dialog (its volumes and
// directories lists) and the print preview's "Save To..." use it.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/window.h"

namespace qx::app::helpers {

// QUICK_FN (kind 512): the browser with the caller's text ("Select Path and Filename to Save
// To:"); the chosen path, empty for Cancel.
std::string BrowseForFile(ConsoleContext& context, ui::Window* owner, const std::string& text);

}  // namespace qx::app::helpers
