// Stands in for the print preview until its window joins the build: nothing is shown.
#include "reports/ui/print_preview.h"

namespace qx::reports {

bool OpenPrintPreview(app::windows::ConsoleSession&, const std::string&) { return false; }

}  // namespace qx::reports
