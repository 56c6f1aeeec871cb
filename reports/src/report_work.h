// What every report's work on the worker threads shares (the works themselves: summary_work.h,
// per_user_work.h, by_user_work.h, detail_work.h; the scan that runs them: parallel_scan.h).
//
// Each worker keeps its own totals (sums and maxima do not depend on the order of the
// records); what does depend on it — a user the NDS lookup may add, on an NDS server with all
// users — is left to the calling thread, which sees those records in log order (Merge).
#pragma once

#include <cstdint>
#include <vector>

#include "pair_tables.h"
#include "reports/report_run.h"
#include "reports/usage_record.h"

namespace qx::reports {

// A measure (calendar cache) per worker and the eligible users and counted licenses as they
// stood when the scan began.
struct WorkBase {
    WorkBase(ReportRun& run, int workers)
        : run(run),
          users(run.EligibleUsers()),
          licenses(CountedLicenses(run)),
          sideEffects(run.UserFilterHasSideEffects()),
          measures(static_cast<size_t>(workers), run.Measure()) {}
    // ReportRun::LicenseItemOf in one look-up: the license items that count (selected, or all
    // licenses), each the first with its ID; the selection does not change during a scan.
    static IdIndex CountedLicenses(ReportRun& run);
    template <typename Record>
    int32_t LicenseItemOf(const Record& r) const {
        return licenses.Find(run.LicenseIdOf(r));
    }
    ReportRun& run;
    const IdIndex users;
    const IdIndex licenses;
    const bool sideEffects;
    std::vector<RecordMeasure> measures;
};

// A block's output that every work with pairs has: the records left to the calling thread and
// the records' shares of the pair totals, by part.
struct Deferred {
    std::vector<UsageRecord> records;
    std::vector<std::vector<PairShare>> shares;       // by part of the pair totals
    std::vector<std::vector<PairGrid::Share>> cells;  // by part of the pair grid
};

// A record's share, under `key`, put with the shares of the key's part of `table` (the pair
// grid's cells or the shared pair totals: their shares differ only in the key's type).
template <class Shares, class Key, class Table>
inline void PutShare(std::vector<std::vector<Shares>>& byPart, Key key, const UsageRecord& r,
                     RecordMeasure& measure, const Table& table) {
    const uint16_t code = r.Code();
    if (byPart.size() != table.Parts()) byPart.resize(table.Parts());
    byPart[table.PartOf(key)].push_back(
        {key, CountsElapsed(code) ? measure.Elapsed(r) : 0,
         static_cast<int16_t>(CountsMaximum(code) ? r.InUseCount() : 0), code});
}

// A record's share of the grid's cell `cell`, put with the shares of its part.
inline void ShareCell(Deferred& out, uint32_t cell, const UsageRecord& r, RecordMeasure& measure,
                      const PairGrid& grid) {
    PutShare(out.cells, cell, r, measure, grid);
}

// A record's share of the pair `key`, put with the shares of its part.
inline void Share(Deferred& out, uint64_t key, const UsageRecord& r, RecordMeasure& measure,
                  const SharedPairs& pairs) {
    PutShare(out.shares, key, r, measure, pairs);
}

}  // namespace qx::reports
