// The work of the summary of license use by user on the worker threads (report_work.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pair_tables.h"
#include "report_work.h"
#include "reports/record_spill.h"

namespace qx::reports {

// Per license by user: the totals per (selected license, user ID). Records whose user may be
// added by the NDS lookup are held back per license and replayed in list order.
struct ByUserWork : WorkBase {
    struct Output : Deferred {
        std::vector<std::pair<int32_t, UsageRecord>> held;
    };
    ByUserWork(ReportRun& run, int workers, const IdIndex& blockOf, size_t blocks,
               RecordSpill& spill)
        : WorkBase(run, workers),
          allUsers(run.Params().allUsers),
          blockOf(blockOf),
          spill(spill),
          pairs(static_cast<size_t>(workers)) {
        const size_t rows = blocks, columns = run.Items().users.size();
        if (PairGrid::Fits(rows, columns))
            grid = std::make_unique<PairGrid>(rows, columns, static_cast<size_t>(workers) * 4);
    }
    // Whether a record of license block `b` is held back for the license's turn: its user
    // was in no user item when the scan began and the NDS lookup may add it (NDS, all users).
    // (Other users not in an item fail, or pass as "UNKNOWN" without totals.)
    bool HeldBack(size_t b, const UsageRecord& r) const {
        return sideEffects && blockOf.Find(run.LicenseIdOf(r)) == static_cast<int32_t>(b) &&
               users.Find(r.UserId()) < 0;
    }
    void Process(int worker, const UsageRecord& r, Output& out) {
        const int32_t b = blockOf.Find(run.LicenseIdOf(r));
        if (b < 0) return;
        const int32_t user = users.Find(r.UserId());
        if (user < 0) {
            if (HeldBack(static_cast<size_t>(b), r)) out.held.emplace_back(b, r);
            return;
        }
        RecordMeasure& measure = measures[static_cast<size_t>(worker)];
        if (!measure.InRange(r)) return;
        if (grid)
            ShareCell(out, grid->Cell(static_cast<size_t>(b), static_cast<size_t>(user)), r,
                      measure, *grid);
        else
            Share(out, (uint64_t{static_cast<uint32_t>(b)} << 32) | r.UserId(), r, measure, pairs);
    }
    void EndBlock(int worker, Output& out) {
        if (grid)
            grid->Add(out.cells, static_cast<size_t>(worker));
        else
            pairs.Add(out.shares, static_cast<size_t>(worker));
    }
    // The totals of license block `b` with a user eligible when the scan began (once no
    // worker adds); none for a user added since.
    std::optional<Totals> Pair(size_t b, uint32_t userId) const {
        if (grid) {
            const int32_t column = users.Find(userId);
            if (column < 0) return std::nullopt;
            return grid->At(b, static_cast<size_t>(column));
        }
        const Totals* found = pairs.Find((uint64_t{b} << 32) | userId);
        if (!found) return std::nullopt;
        return *found;
    }
    void Merge(Output& out) {
        for (const auto& [b, r] : out.held)
            if (spill.Ok()) spill.Append(static_cast<size_t>(b), r);
        out.held.clear();
    }
    const bool allUsers;
    const IdIndex& blockOf;
    RecordSpill& spill;
    std::unique_ptr<PairGrid> grid;  // (license block, eligible user) pairs
    SharedPairs pairs;               // the same, hashed, where the grid would be too large
};

}  // namespace qx::reports
