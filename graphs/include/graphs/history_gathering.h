// The gathering of a local history: every record of one license in the history's range,
// condensed into the tables of LocalHistory. The records come from the console's log scan
// (ScanLogFilesWith: the same length checks, repair, ticks and cancel as the reports).
//
// Per record of the license that passes RecordInRange (start, end):
//   1, 201, 5  a use: the user tally (one more use, its elapsed seconds), then the day maxima
//              and the half-hour slots it covers
//   2, 3       a queued or rejected request: word 1 of its half-hour slot
//   others     ignored (4 included)
#pragma once

#include <cstdint>
#include <vector>

#include "graphs/history_tables.h"
#include "reports/log_scan.h"
#include "reports/report_run.h"
#include "reports/usage_record.h"

namespace qx::graphs {

class HistoryGathering {
public:
    // `licenseId` as the directory gives it; `order` how records hold it on this server.
    HistoryGathering(LocalHistory& history, UserTally& tally, uint32_t licenseId,
                     reports::LicenseIdOrder order);

    void operator()(const reports::UsageRecord& record);

    // After the last file: the two top-five tables from the tally, in list order (names cut at
    // the first "." on NDS servers).
    void BuildTopUsers(bool isNDS);

private:
    bool InRange(const reports::UsageRecord& record);
    void TallyUse(const reports::UsageRecord& record);
    void AccumulateUse(const reports::UsageRecord& record);
    void AccumulateRequest(const reports::UsageRecord& record);
    std::time_t Instant(int yearValue, int month, int day, int hour, int minute);

    LocalHistory& history_;
    UserTally& tally_;
    uint32_t licenseId_;
    reports::LicenseIdOrder order_;
    reports::CalendarCache calendar_;
};

// Scans the files into the tables: 0 when every file was read (or the scan was cancelled),
// else the scan's stop code (its message has been shown through the host). The top-five
// tables are built from what was gathered in either case.
int GatherHistory(const std::vector<reports::LogFile>& files, HistoryGathering& gathering,
                  reports::LogScanHost& host, bool isNDS);

}  // namespace qx::graphs
