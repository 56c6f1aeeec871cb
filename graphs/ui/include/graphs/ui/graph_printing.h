// Printing a graph: one page on a print job, the graph drawn on the page's canvas by the
// caller's drawing (which maps its logical page onto the device itself). On the default
// printer the abort procedure keeps the desktop alive; no printer, or a document that does
// not start, gives "Unable to start print job" (error icon, no caption).
#pragma once

#include <functional>
#include <string>

#include "ui/canvas.h"
#include "ui/printing.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

using GraphDrawing = std::function<void(::qx::ui::Canvas&, ::qx::ui::DeviceCaps)>;

// The daily graph's page: a logical page of 600 x 460 units over 7.5 x 10 inches (window extent
// 600 x 460, viewport extent pixels per inch x 7.5 by pixels per inch x 10, origin 0, 0).
inline constexpr int kGraphPageWidth = 600;
inline constexpr int kGraphPageHeight = 460;
::qx::ui::Mapping GraphPageMapping(const ::qx::ui::DeviceCaps& caps);

// StartDocument, one page drawn by `draw` at the job's resolution, EndPage, EndDocument. False
// when the document or its page could not start (nothing is printed then).
bool PrintGraphPage(::qx::ui::PrintJob& job, const std::string& documentName,
                    const GraphDrawing& draw);

// The graph on the default printer; false after the message when nothing was printed.
bool PrintGraph(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                const std::string& documentName, const GraphDrawing& draw);

}  // namespace qx::graphs::ui
