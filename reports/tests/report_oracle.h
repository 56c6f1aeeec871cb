// The multi-pass report algorithm, kept as the yardstick of the engine: one scan per selected
// license for the detail and per-license-by-user reports, a marking pass and one scan per
// active user for the per-user report, one scan for the summaries, a tick for every record.
#pragma once

#include "reports/report_run.h"

namespace qx::reports::testing {

ReportRunResult RunReportMultiPass(ReportRun& run, const std::vector<LogFile>& files);

}  // namespace qx::reports::testing
