// What the print preview window is made of, for the code that opens it and its tests: its class,
// its menu commands and its two sizes (the larger one for screens of 120 pixels per inch and
// more), and the "in use" test of the callers.
#pragma once

#include <string>

#include "console/console_session.h"
#include "ui/window_system.h"

namespace qx::reports::ui {

inline constexpr const char* kPrintPreviewClass = "PrintPreviewClass";
inline constexpr int kPreviewPrintCommand = 543;
inline constexpr int kPreviewSaveToCommand = 548;
inline constexpr int kPreviewExitCommand = 999;
inline constexpr int kPreviewWidth = 640, kPreviewHeight = 480;
inline constexpr int kLargePreviewWidth = 950, kLargePreviewHeight = 680;

// Save To once the name is chosen: a copy of the whole preview file at `target` (a file of this
// machine), or, for a ".pdf" name, a PDF of its pages as they print. `reachable` false: the
// chosen name names no place here. Failures beep and show texts 586 / 587 over `owner`.
bool SavePreviewCopy(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                     const std::string& caption, const std::string& previewPath,
                     const std::string& target, bool reachable);

// Whether the preview window exists (callers test it before they write a file for it).
bool IsPrintPreviewOpen(console::ConsoleSession& session);

}  // namespace qx::reports::ui
