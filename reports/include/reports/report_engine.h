// The report engine: the five usage reports over the chosen log files.
//
// Every report reads the log once. Where the report's lines follow the license list rather
// than the log (the detail report and the summary of license use by user), the records of
// every selected license but the first are held back in a temporary file and taken up again
// in list order, so the lines, the order in which users are looked up and NDS names resolved,
// and the totals left in the items are those of one pass per license. The per-user report
// marks the active users and totals each user's licenses in the same pass.
//
// The summaries, the per-user report and the per-license-by-user report run on the engine's
// worker threads (EngineThreads(), parallel_scan.h); what depends on the order of the records
// (the NDS lookup's additions, the lines) stays on the calling thread in log order, so the
// output is the same on any number of threads.
#pragma once

#include <vector>

#include "reports/log_scan.h"
#include "reports/report_run.h"

namespace qx::reports {

// How many records go by between two ticks of the progress window.
inline constexpr uint32_t kRecordsPerTick = 1024;

// RunReport: the whole run after the output file has been created. Writes the end of report
// when anything was printed and the run was not cancelled.
ReportRunResult RunReport(ReportRun& run, const std::vector<LogFile>& files);

}  // namespace qx::reports
