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

// A record's share of the grid's cell `cell`, put with the shares of its part.
inline void ShareCell(Deferred& out, uint32_t cell, const UsageRecord& r, RecordMeasure& measure,
                      const PairGrid& grid) {
    const uint16_t code = r.Code();
    if (out.cells.size() != grid.Parts()) out.cells.resize(grid.Parts());
    out.cells[grid.PartOf(cell)].push_back(
        {cell, CountsElapsed(code) ? measure.Elapsed(r) : 0,
         static_cast<int16_t>(CountsMaximum(code) ? r.InUseCount() : 0), code});
}

// A record's share of the pair `key`, put with the shares of its part.
inline void Share(Deferred& out, uint64_t key, const UsageRecord& r, RecordMeasure& measure,
                  const SharedPairs& pairs) {
    const uint16_t code = r.Code();
    if (out.shares.size() != pairs.Parts()) out.shares.resize(pairs.Parts());
    out.shares[pairs.PartOf(key)].push_back(
        {key, CountsElapsed(code) ? measure.Elapsed(r) : 0,
         static_cast<int16_t>(CountsMaximum(code) ? r.InUseCount() : 0), code});
}

}  // namespace qx::reports
