// The print preview (PrintPreviewClass): the one viewer of a report file, page by page, with
// Print on the default printer and Save To; it erases its file when it closes. At most one
// window: a second request is refused with the viewer-in-use message.
#pragma once

#include <string>

#include "console/console_session.h"

namespace qx::reports::ui {

// OpenPrintPreview: the window for the file at `path` (the preview path), shown and updated.
// false when it was not opened (a message said why).
bool OpenPrintPreview(console::ConsoleSession& session, const std::string& path);

}  // namespace qx::reports::ui
