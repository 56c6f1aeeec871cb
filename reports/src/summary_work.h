// The license summary's and the cost savings' work on the worker threads (report_work.h).
#pragma once

#include <algorithm>
#include <vector>

#include "report_work.h"
#include "reports/report_items.h"

namespace qx::reports {

// License summary and cost savings: totals per license item, per log block (so a block's
// records can be worked on while its chain is guessed: see ParallelScanLogFiles), added up on
// the calling thread.
template <typename Sequential>
struct SummaryWork : WorkBase {
    struct Output : Deferred {
        std::vector<Totals> totals;  // by license item
    };
    static constexpr bool kSpeculative = true;
    static constexpr bool kReadsInPlace = true;
    SummaryWork(ReportRun& run, int workers, Sequential sequential)
        : WorkBase(run, workers),
          allUsers(run.Params().allUsers),
          totals(run.Items().licenses.size()),
          sequential(sequential) {}
    // (A UsageRecord or a RecordInPlace.)
    template <typename Record>
    [[gnu::always_inline]] void Process(int worker, const Record& r, Output& out) {
        if (sideEffects && users.Find(r.UserId()) < 0) {
            out.records.push_back(AsUsageRecord(r));
            return;
        }
        const int32_t index = LicenseItemOf(r);
        if (index < 0) return;
        if (!sideEffects && !allUsers && users.Find(r.UserId()) < 0) return;
        RecordMeasure& measure = measures[static_cast<size_t>(worker)];
        if (!measure.InRange(r)) return;
        if (out.totals.size() != totals.size()) out.totals.resize(totals.size());
        measure.Accumulate(r, &out.totals[static_cast<size_t>(index)]);
    }
    void EndBlock(int, Output&) {}
    void Discard(Output& out) {
        out.records.clear();
        std::fill(out.totals.begin(), out.totals.end(), Totals{});
    }
    void Merge(Output& out) {
        for (size_t i = 0; i < out.totals.size(); ++i) AddTotals(&totals[i], out.totals[i]);
        for (const UsageRecord& r : out.records) sequential(r);
        Discard(out);
    }
    void AddInto(std::vector<LicenseItem>& licenses) const {
        for (size_t i = 0; i < licenses.size(); ++i) AddTotals(&licenses[i].totals, totals[i]);
    }
    const bool allUsers;
    std::vector<Totals> totals;  // the blocks merged so far
    Sequential sequential;
};

}  // namespace qx::reports
