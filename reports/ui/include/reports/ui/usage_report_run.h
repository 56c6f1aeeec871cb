// One usage report as the definition dialog's OK runs it once its checks have passed: the
// output file (PREVIEW.%03x in the log directory, or the typed name), the progress window
// PRINT_RPT around the engine, the operator's abort line on Cancel.
#pragma once

#include <string>

#include "console/helpers/progress_window.h"
#include "reports/session/report_session.h"
#include "ui/window_system.h"

namespace qx::reports::ui {

struct UsageReportRequest {
    ReportParams params;
    bool preview = true;                    // "Preview Report " ticked
    std::string typedName = "SORTRPT.001";  // edit 703
};

struct UsageReportOutcome {
    ReportRunResult result;
    std::string outputName;  // the file's name as the console shows it
    std::string hostPath;    // the file on this machine (for the print preview)
    bool outputFailed = false;
};

UsageReportOutcome RunUsageReport(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                                  session::ReportSession& session,
                                  console::helpers::ProgressState& progress, ReportItems& items,
                                  const UsageReportRequest& request);

}  // namespace qx::reports::ui
