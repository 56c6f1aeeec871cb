// The per-user report's work on the worker threads (report_work.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pair_tables.h"
#include "report_work.h"

namespace qx::reports {

// Per user: the activity marks and the totals per (user ID, license item).
template <typename Sequential>
struct PerUserWork : WorkBase {
    using Output = Deferred;
    PerUserWork(ReportRun& run, int workers, Sequential sequential)
        : WorkBase(run, workers),
          active(static_cast<size_t>(workers), std::vector<char>(run.Items().users.size())),
          pairs(static_cast<size_t>(workers)),
          sequential(sequential) {
        // License-major: the pairs of the most used licenses lie together (a license's row is
        // 48 KB for 2000 users), so the busiest cells stay in the cores' caches.
        const size_t rows = run.Items().licenses.size(), columns = run.Items().users.size();
        if (PairGrid::Fits(rows, columns))
            grid = std::make_unique<PairGrid>(rows, columns, static_cast<size_t>(workers) * 4);
    }
    void Process(int worker, const UsageRecord& r, Output& out) {
        RecordMeasure& measure = measures[static_cast<size_t>(worker)];
        if (!measure.InRange(r)) return;
        const int32_t user = users.Find(r.UserId());
        if (user >= 0) {
            active[static_cast<size_t>(worker)][static_cast<size_t>(user)] = 1;
        } else if (sideEffects) {
            out.records.push_back(r);
            return;
        }
        const int32_t license = LicenseItemOf(r);
        if (license < 0) return;
        if (grid) {
            // Only the eligible users are ever printed; their pairs are the grid's cells.
            if (user >= 0)
                ShareCell(out, grid->Cell(static_cast<size_t>(license), static_cast<size_t>(user)),
                          r, measure, *grid);
            return;
        }
        Share(out, (uint64_t{r.UserId()} << 32) | static_cast<uint32_t>(license), r, measure,
              pairs);
    }
    void EndBlock(int worker, Output& out) {
        if (grid) grid->Add(out.cells, static_cast<size_t>(worker));
        pairs.Add(out.shares, static_cast<size_t>(worker));
    }
    // The totals of a user item's pair with license item `license` once no worker adds: the
    // grid's cell for the users eligible when the scan began, else the hashed pairs.
    Totals Pair(uint32_t userId, size_t license) const {
        if (grid) {
            const int32_t column = users.Find(userId);
            if (column >= 0) return grid->At(license, static_cast<size_t>(column));
        }
        const Totals* found = pairs.Find((uint64_t{userId} << 32) | static_cast<uint32_t>(license));
        return found ? *found : Totals{};
    }
    void Merge(Output& out) {
        for (const UsageRecord& r : out.records) sequential(r);
        out.records.clear();
    }
    std::vector<std::vector<char>> active;  // by the index of the eligible users at the start
    std::unique_ptr<PairGrid> grid;         // (user, license) pairs of the eligible users
    SharedPairs pairs;                      // the others' (all, without a grid)
    Sequential sequential;
};

}  // namespace qx::reports
