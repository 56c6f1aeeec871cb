// The gathering of a local history: every record of one license in the history's range,
// condensed into the tables of LocalHistory. The records come from the console's log scan
// (the same length checks, repair, ticks and cancel as the reports), on the report engine's
// worker threads: the workers pick out the records of the license from their blocks, and the
// tables take those records on the calling thread in log order — so the tables are exactly
// those of the one-thread scan, and only the license's records are ever copied twice.
//
// Per record of the license that passes RecordInRange (start, end):
//   1, 201, 5  a use: the user tally (one more use, its elapsed seconds), then the day maxima
//              and the half-hour slots it covers
//   2, 3       a queued or rejected request: word 1 of its half-hour slot
//   others     ignored (4 included)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphs/history_tables.h"
#include "reports/log_scan.h"
#include "reports/parallel_scan.h"
#include "reports/report_run.h"
#include "reports/usage_record.h"

namespace qx::graphs {

class HistoryGathering {
public:
    // `licenseId` as the directory gives it; `order` how records hold it on this server.
    HistoryGathering(LocalHistory& history, UserTally& tally, uint32_t licenseId,
                     reports::LicenseIdOrder order);

    void operator()(const reports::UsageRecord& record);

    // Whether the record can change the tables: one of the license's uses or requests within
    // the range. `calendar` is the caller's own, so workers test records side by side.
    bool Concerns(const reports::UsageRecord& record, reports::CalendarCache& calendar) const;
    // A record that Concerns the tables, into them (in log order).
    void Take(const reports::UsageRecord& record);

    // After the last file: the two top-five tables from the tally, in list order (names cut at
    // the first "." on NDS servers).
    void BuildTopUsers(bool isNDS);

private:
    bool InRange(const reports::UsageRecord& record, reports::CalendarCache& calendar) const;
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

// The work of the threaded scan: the records that concern the license, per block, handed to
// the gathering in log order.
struct PickedRecords {
    using Output = std::vector<reports::UsageRecord>;
    HistoryGathering& gathering;
    std::vector<reports::CalendarCache> calendars;  // one a worker

    void Process(int worker, const reports::UsageRecord& record, Output& out) {
        if (gathering.Concerns(record, calendars[static_cast<size_t>(worker)]))
            out.push_back(record);
    }
    void EndBlock(int, Output&) const {}
    void Merge(Output& out) {
        for (const reports::UsageRecord& record : out) gathering.Take(record);
        out.clear();
    }
};

// Scans the files into the tables: 0 when every file was read (or the scan was cancelled),
// else the scan's stop code (its message has been shown through the host). The top-five
// tables are built from what was gathered in either case. Host: a LogScanHost that also
// counts records to its next tick (RecordsUntilTick, SkipRecords), as the report runs' host.
template <typename Host>
int GatherHistory(const std::vector<reports::LogFile>& files, HistoryGathering& gathering,
                  Host& host, bool isNDS) {
    std::unique_ptr<reports::WorkPool> pool;
    if (const int threads = reports::EngineThreads(); threads > 1)
        pool = std::make_unique<reports::WorkPool>(threads);
    PickedRecords work{gathering, std::vector<reports::CalendarCache>(
                                      pool ? static_cast<size_t>(pool->Workers()) : 1)};
    const int status =
        reports::ParallelScanLogFiles(files, work, host, pool.get(), reports::EngineBlockBytes());
    gathering.BuildTopUsers(isNDS);
    return status;
}

}  // namespace qx::graphs
