// Printing a graph on the default printer as the graph windows do: one page on which a logical
// page of 600 x 460 units lies over 7.5 x 10 inches, an abort procedure that keeps the desktop
// running, and "Unable to start print job" when there is no printer or the job does not start.
#pragma once

#include <functional>
#include <string>

#include "ui/canvas.h"
#include "ui/printing.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

inline constexpr int kGraphPageWidth = 600;
inline constexpr int kGraphPageHeight = 460;
inline constexpr const char* kUnableToStartPrintJobText = "Unable to start print job";

// The anisotropic mapping of the graph page: window extent 600 x 460, viewport extent
// (pixels per inch x 750 / 100) by (pixels per inch x 10), origin 0, 0.
::qx::ui::Mapping GraphPageMapping(const ::qx::ui::DeviceCaps& caps);

// Prints `drawPage` (drawn in the page's logical units, the mapping already set) as document
// `documentName` on the default printer. False after the message, owned by `owner` and
// without a caption, when there is no printer or the document cannot start.
bool PrintGraphOnDefaultPrinter(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                                const std::string& documentName,
                                const std::function<void(::qx::ui::Canvas&)>& drawPage);

// The same on a given print job (the PDF printer, say); false when the document did not start
// (no message).
bool PrintGraphPage(::qx::ui::WindowSystem& system, ::qx::ui::PrintJob& job,
                    const std::string& documentName,
                    const std::function<void(::qx::ui::Canvas&)>& drawPage);

}  // namespace qx::graphs::ui
