#include "reports/report_engine.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "by_user_work.h"
#include "detail_work.h"
#include "pair_tables.h"
#include "per_user_work.h"
#include "reports/ordered_batches.h"
#include "reports/parallel_scan.h"
#include "reports/record_spill.h"
#include "reports/spill_file.h"
#include "reports/work_pool.h"
#include "strings/string_ids.h"
#include "summary_work.h"

namespace qx::reports {
namespace {

bool IsSummary(ReportType type) {
    return type == ReportType::LicenseSummary || type == ReportType::CostSavings;
}

// The summaries' progress window shows the percentage done.
bool ShowsPercentage(ReportType type) { return IsSummary(type); }

// The license items a list-ordered report visits: selected ones, in list order.
std::vector<size_t> SelectedLicenses(ReportRun& run) {
    std::vector<size_t> out;
    const auto& licenses = run.Items().licenses;
    for (size_t i = 0; i < licenses.size(); ++i)
        if (licenses[i].selected) out.push_back(i);
    return out;
}

class Engine {
public:
    Engine(ReportRun& run, const std::vector<LogFile>& files)
        : run_(run),
          files_(files),
          host_(run.Progress(), ShowsPercentage(run.Params().type), kRecordsPerTick),
          threads_(EngineThreads()) {
        // The summaries keep their threads for the next report (a summary is short enough for
        // making and joining them to be a tenth of it); the other reports, whose workers sleep
        // and wake for every block, ran 7 % slower on kept threads than on new ones.
        if (threads_ > 1)
            pool_ = IsSummary(run.Params().type) ? LeaseWorkPool(threads_)
                                                 : std::make_shared<WorkPool>(threads_);
    }

    ReportRunResult Run() {
        run_.SelectAllWhereTicked();
        run_.Layout().ResetPage();
        switch (run_.Params().type) {
            case ReportType::LicenseSummary:
            case ReportType::CostSavings: Summary(); break;
            case ReportType::Detail: Detail(); break;
            case ReportType::PerLicenseByUser: ByUser(); break;
            case ReportType::PerUser: PerUser(); break;
        }
        result_.cancelled = run_.Progress().Cancelled();
        result_.printed = run_.Printed() > 0;
        if (result_.status == 0 && result_.printed && !result_.cancelled)
            run_.Layout().WriteEndOfReport();
        return result_;
    }

private:
    template <typename Consumer>
    bool ScanLogOnce(Consumer&& consumer) {
        result_.status = ScanLogFilesWith(files_, consumer, host_);
        return result_.status == 0;
    }

    template <typename Work>
    bool ScanParallel(Work& work) {
        result_.status = ParallelScanLogFiles(files_, work, host_, pool_.get(), EngineBlockBytes());
        return result_.status == 0;
    }

    // ----- license summary and cost savings: one pass --------------------------------------
    void Summary() {
        run_.ClearLicenseTotals();
        std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        const bool sideEffects = run_.UserFilterHasSideEffects();
        const bool allUsers = run_.Params().allUsers;
        auto& licenses = run_.Items().licenses;
        int32_t user;
        std::string name;
        auto sequential = [&](const UsageRecord& r) {
            if (sideEffects && !run_.PassesUserFilter(r, &user, &name)) return;
            int32_t index = run_.LicenseItemOf(r);
            if (index < 0) return;
            if (!sideEffects && !allUsers && run_.EligibleUserOf(r.UserId()) < 0) return;
            if (!run_.InRange(r)) return;
            run_.Accumulate(r, &licenses[static_cast<size_t>(index)].totals);
        };
        bool ok;
        if (!pool_) {
            // One thread: every record through the run's own filters and totals.
            ok = ScanLogOnce(sequential);
        } else {
            SummaryWork<decltype(sequential)> work(run_, Workers(), sequential);
            ok = ScanParallel(work);
            work.AddInto(licenses);
        }
        if (!ok || run_.Progress().Cancelled()) return;
        run_.PrintSortedLicenses(false, std::string());
        if (run_.Params().type == ReportType::CostSavings && run_.Printed() > 0)
            run_.Layout().TotalSavings(run_.TotalSavings());
        run_.ItemDone(ItemListKind::Licenses, selected.front());
    }

    // ----- detail and per license by user: one pass, later licenses held back --------------
    struct LicenseBlock {
        size_t item = 0;
        bool titlePending = true;
        uint64_t printed = 0;
        int32_t elapsed = 0;
        int maximum = 0;
    };

    void BeginBlock(LicenseBlock& block) {
        const LicenseItem& item = run_.Items().licenses[block.item];
        if (run_.Params().type == ReportType::PerLicenseByUser) {
            run_.Layout().BlockTitle(item.name);
            run_.CountPrinted();
            run_.ClearUserTotals();
        }
    }

    void BlockRecord(LicenseBlock& block, const UsageRecord& r) {
        const bool detail = run_.Params().type == ReportType::Detail;
        if (detail && !run_.PassesAccessKinds(r)) return;
        int32_t user;
        std::string name;
        if (!run_.PassesUserFilter(r, &user, &name)) return;
        if (!run_.InRange(r)) return;
        if (!detail) {
            if (user >= 0)
                run_.Accumulate(r, &run_.Items().users[static_cast<size_t>(user)].totals);
            return;
        }
        const LicenseItem& item = run_.Items().licenses[block.item];
        if (block.titlePending) {
            run_.Layout().LicenseTitle(item.name);
            block.titlePending = false;
        }
        run_.Layout().DetailLine(r, item.name, name);
        run_.CountPrinted();
        ++block.printed;
        const uint16_t code = r.Code();
        if (CountsElapsed(code))
            block.elapsed = static_cast<int32_t>(static_cast<uint32_t>(block.elapsed) +
                                                 static_cast<uint32_t>(run_.Elapsed(r)));
        if (CountsMaximum(code) && r.InUseCount() > block.maximum) block.maximum = r.InUseCount();
    }

    void EndBlock(LicenseBlock& block) {
        const LicenseItem& item = run_.Items().licenses[block.item];
        if (run_.Params().type == ReportType::Detail) {
            if (block.printed) run_.Layout().LicenseTotal(block.elapsed, item.name, block.maximum);
        } else if (!run_.Progress().Cancelled()) {
            if (run_.PrintSortedUsers(item.name) == 0)
                run_.Layout().NothingFound(res::IDS_NO_USER_ACTIVITY_FOUND);
            run_.Layout().EndOfBlock();
        }
        run_.ItemDone(ItemListKind::Licenses, block.item);
    }

    // The lines formatted ahead for a license block, written in order with the page
    // accounting; the records left to this thread go through BlockRecord in their place.
    void WriteFormatted(LicenseBlock& block, FormattedLines& lines) {
        const LicenseItem& item = run_.Items().licenses[block.item];
        size_t deferred = 0;
        uint32_t from = 0;
        for (size_t i = 0; i < lines.ends.size();) {
            if (lines.ends[i] == FormattedLines::kDeferred) {
                BlockRecord(block, lines.deferred[deferred++]);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < lines.ends.size() && lines.ends[j] != FormattedLines::kDeferred) ++j;
            if (block.titlePending) {
                run_.Layout().LicenseTitle(item.name);
                block.titlePending = false;
            }
            run_.Layout().CountedLines(lines.text, from, &lines.ends[i], j - i, true);
            run_.CountPrinted(j - i);
            block.printed += j - i;
            from = lines.ends[j - 1];
            i = j;
        }
        block.elapsed = static_cast<int32_t>(static_cast<uint32_t>(block.elapsed) + lines.elapsed);
        block.maximum = std::max(block.maximum, lines.maximum);
        lines.Clear();
    }

    // The license blocks of the selected licenses: which block each license ID belongs to
    // (the first selected item with that ID).
    IdIndex LicenseBlocksOf(const std::vector<size_t>& selected) {
        IdIndex blockOf;
        blockOf.Build(selected.size());
        for (size_t b = 0; b < selected.size(); ++b)
            blockOf.Insert(run_.Items().licenses[selected[b]].id, static_cast<int32_t>(b));
        return blockOf;
    }

    // A license's held-back records taken from the log instead of the temporary file (it
    // failed): every record of license `id` that `heldBack` accepts (the same test as when
    // they were held back), after the `skip` ones already taken, through BlockRecord. False
    // when the scan stopped.
    template <typename HeldBack>
    bool ReplayFromLog(LicenseBlock& block, uint32_t id, uint64_t skip, HeldBack&& heldBack) {
        return ScanLogOnce([&](const UsageRecord& r) {
            if (run_.LicenseIdOf(r) != id || !heldBack(r)) return;
            if (skip > 0) {
                --skip;
                return;
            }
            BlockRecord(block, r);
        });
    }

    // ----- detail: one pass, the later licenses' records held back -------------------------

    // Detail: one scan; the first selected license's lines are written as the blocks come
    // back, the others' records held back and formatted on the workers in their turn.
    void Detail() {
        const std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        const IdIndex blockOf = LicenseBlocksOf(selected);
        std::vector<LicenseBlock> blocks(selected.size());
        for (size_t b = 0; b < selected.size(); ++b) blocks[b].item = selected[b];

        SpillFile spill;
        DetailWork work(run_, Workers(), blockOf, selected, spill);
        std::vector<std::vector<SpillSpan>> spans(selected.size());  // by license block
        if (!ScanDetail(work, blocks[0], spans)) return;
        if (run_.Progress().Cancelled()) return;
        EndBlock(blocks[0]);
        WriteLaterLicenses(work, spill, blockOf, blocks, spans);
    }

    // The scan: the first license's lines written as the blocks come back, in log order; where
    // the later licenses' held-back records lie in the spill file kept by license block.
    bool ScanDetail(DetailWork& work, LicenseBlock& first,
                    std::vector<std::vector<SpillSpan>>& spans) {
        struct Scan {
            using Output = DetailWork::Output;
            Engine& engine;
            DetailWork& work;
            LicenseBlock& first;
            std::vector<std::vector<SpillSpan>>& spans;
            void Process(int worker, const UsageRecord& r, Output& out) {
                work.Process(worker, r, out);
            }
            void EndBlock(int worker, Output& out) { work.EndBlock(worker, out); }
            void Merge(Output& out) {
                engine.WriteFormatted(first, out.first);
                for (const SpillSpan& span : out.spans) spans[span.block].push_back(span);
                out.spans.clear();
            }
        } scan{*this, work, first, spans};
        return ScanParallel(scan);
    }

    // A batch of a later license's held-back records: read back from the spill file and
    // formatted on a worker, written in order on this thread.
    struct DetailBatch {
        size_t block = 0;
        std::vector<SpillSpan> spans;
        std::vector<uint8_t> records;  // read back on the worker
        FormattedLines lines;          // of the spans read back whole
        uint64_t taken = 0;            // the records of those spans
        bool readFailed = false;       // a span could not be read: the spans after it neither
    };
    // Of the license in turn: the held-back records whose lines were written, and whether the
    // temporary file failed for it (the batches after the failure are not written).
    struct LicenseTurn {
        uint64_t taken = 0;
        bool readFailed = false;
    };

    // The later licenses in list order, each from its held-back records, read back and
    // formatted on the workers a batch at a time; where the temporary file failed, the rest of
    // a license's records from the log instead, after the `taken` ones whose lines are written
    // (the block's title, lines, elapsed time and maximum go on from there).
    void WriteLaterLicenses(DetailWork& work, SpillFile& spill, const IdIndex& blockOf,
                            std::vector<LicenseBlock>& blocks,
                            const std::vector<std::vector<SpillSpan>>& spans) {
        LicenseTurn turn;
        // One set of batches for every license, so their buffers are reused.
        OrderedBatches<DetailBatch> batches(
            pool_.get(),
            [&](int worker, DetailBatch& batch) { ReadBackAndFormat(worker, batch, work, spill); },
            [&](DetailBatch& batch) { WriteHeldBackBatch(blocks[batch.block], batch, turn); });
        for (size_t b = 1; b < blocks.size(); ++b) {
            if (run_.Progress().Cancelled()) return;
            turn = LicenseTurn{};
            if (spill.Ok()) {
                SubmitSpans(batches, b, spans[b]);
                batches.Finish();
            }
            if (!spill.Ok()) {
                RecordMeasure measure = run_.Measure();
                const uint32_t id = run_.Items().licenses[blocks[b].item].id;
                const bool held = blockOf.Find(id) == static_cast<int32_t>(b);
                if (held && !ReplayFromLog(blocks[b], id, turn.taken, [&](const UsageRecord& r) {
                        return work.HeldBack(r, measure);
                    }))
                    return;
                if (run_.Progress().Cancelled()) return;
            }
            EndBlock(blocks[b]);
        }
    }

    // A license's spans of the spill file into batches of about a quarter of a log block's
    // records each (256 KiB with the default blocks; small blocks in tests make a license's
    // records span many batches).
    void SubmitSpans(OrderedBatches<DetailBatch>& batches, size_t block,
                     const std::vector<SpillSpan>& spans) {
        const size_t kBatchBytes = std::max<size_t>(EngineBlockBytes() / 4, 4096);
        DetailBatch* filling = nullptr;
        size_t bytes = 0;
        for (const SpillSpan& span : spans) {
            if (!filling) {
                filling = &batches.Next();
                filling->block = block;
                filling->spans.clear();
                bytes = 0;
            }
            filling->spans.push_back(span);
            bytes += span.size;
            if (bytes >= kBatchBytes) {
                batches.Submit();
                filling = nullptr;
            }
        }
        if (filling) batches.Submit();
    }

    // On a worker: the batch's spans read back and their records formatted, up to the first
    // span that cannot be read.
    static void ReadBackAndFormat(int worker, DetailBatch& batch, DetailWork& work,
                                  SpillFile& spill) {
        batch.taken = 0;
        batch.readFailed = false;
        for (const SpillSpan& span : batch.spans) {
            batch.records.resize(span.size);
            if (!spill.Read(span.offset, batch.records.data(), span.size)) {
                batch.readFailed = true;
                return;
            }
            RecordSpill::ForEachPacked(batch.records.data(), batch.records.size(),
                                       [&](const UsageRecord& r) {
                                           work.Format(worker, batch.block, r, batch.lines);
                                           ++batch.taken;
                                       });
        }
    }

    // In order: the lines of every record read back before the license's first failure.
    void WriteHeldBackBatch(LicenseBlock& block, DetailBatch& batch, LicenseTurn& turn) {
        if (!turn.readFailed) {
            WriteFormatted(block, batch.lines);
            turn.taken += batch.taken;
            turn.readFailed = batch.readFailed;
        }
        batch.lines.Clear();
    }

    // ----- per license by user: totals per (license, user) in one pass ---------------------
    void ByUser() {
        const std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        const IdIndex blockOf = LicenseBlocksOf(selected);
        RecordSpill held(selected.size());  // records of users the NDS lookup may add
        ByUserWork work(run_, Workers(), blockOf, selected.size(), held);
        if (!ScanParallel(work)) return;
        if (run_.Progress().Cancelled()) return;
        for (size_t b = 0; b < selected.size(); ++b) {
            if (run_.Progress().Cancelled()) return;
            LicenseBlock block{selected[b]};
            if (!WriteByUserBlock(block, b, work, held)) return;
        }
    }

    // One license's block: the totals of the users eligible when the scan began from the
    // work's pairs, then the held-back records of the others replayed in log order (from the
    // temporary file; where it failed, from the log after the ones already taken). False when
    // the run stops there.
    bool WriteByUserBlock(LicenseBlock& block, size_t b, const ByUserWork& work,
                          RecordSpill& held) {
        auto& users = run_.Items().users;
        BeginBlock(block);
        for (size_t i = 0; i < users.size(); ++i) {
            if (run_.EligibleUserOf(users[i].id) != static_cast<int32_t>(i)) continue;
            if (std::optional<Totals> found = work.Pair(b, users[i].id)) users[i].totals = *found;
        }
        uint64_t replayed = 0;  // the held-back records taken from the temporary file
        if (held.Ok())
            held.ForEach(b, [&](const UsageRecord& r) {
                BlockRecord(block, r);
                ++replayed;
                return true;
            });
        if (!held.Ok() && work.sideEffects) {
            const uint32_t id = run_.Items().licenses[block.item].id;
            if (!ReplayFromLog(block, id, replayed,
                               [&](const UsageRecord& r) { return work.HeldBack(b, r); }))
                return false;
            if (run_.Progress().Cancelled()) return false;
        }
        EndBlock(block);
        return true;
    }

    // ----- per user: marking and totals in one pass ----------------------------------------
    void PerUser() {
        auto& users = run_.Items().users;
        run_.ClearUserTotals();
        for (auto& user : users) user.active = false;
        // (user ID, license item) -> totals, in the work; the records the workers leave to this
        // thread are added under the parts' locks too (workers go on adding other blocks).
        SharedPairs* pairs = nullptr;
        int32_t user;
        std::string name;
        // The records a worker leaves (users the NDS lookup may add), in log order.
        auto sequential = [&](const UsageRecord& r) {
            if (run_.PassesUserFilter(r, &user, &name) && user >= 0)
                users[static_cast<size_t>(user)].active = true;
            int32_t license = run_.LicenseItemOf(r);
            if (license < 0) return;
            const uint16_t code = r.Code();
            pairs->AddOne({(uint64_t{r.UserId()} << 32) | static_cast<uint32_t>(license),
                           CountsElapsed(code) ? run_.Elapsed(r) : 0,
                           static_cast<int16_t>(CountsMaximum(code) ? r.InUseCount() : 0), code});
        };
        std::vector<uint32_t> eligibleAtStart;  // the users' IDs by their index in the work
        for (size_t i = 0; i < users.size(); ++i) eligibleAtStart.push_back(users[i].id);
        PerUserWork<decltype(sequential)> work(run_, Workers(), sequential);
        pairs = &work.pairs;
        bool ok = ScanParallel(work);
        for (const auto& marks : work.active)
            for (size_t i = 0; i < marks.size(); ++i)
                if (marks[i]) {
                    int32_t now = run_.EligibleUserOf(eligibleAtStart[i]);
                    if (now >= 0) users[static_cast<size_t>(now)].active = true;
                }
        if (!ok || run_.Progress().Cancelled()) return;
        PrintUsers(work);
    }

    // A batch of active users: their license lines sorted and formatted on a worker, written
    // in list order on this thread.
    struct UserBatch {
        std::vector<size_t> users;
        std::vector<uint32_t> lines;  // by user: how many license lines
        FormattedLines text;
        std::vector<Totals> row;  // the worker's
    };
    // How far the writing of the user blocks got.
    struct UsersWritten {
        bool stopped = false;        // cancelled: no further user is written
        std::optional<size_t> last;  // the last user printed
    };

    // The per-user blocks of the active users in list order: each user's license lines sorted
    // and formatted on the workers (PrintSortedItems over the user's pairs), written here with
    // the title, the page accounting and "nothing found", as PrintSortedLicenses writes them.
    template <typename Work>
    void PrintUsers(const Work& work) {
        auto& users = run_.Items().users;
        auto& licenses = run_.Items().licenses;
        const ReportParams& params = run_.Params();
        std::vector<std::string> tabbed;  // the license names with their tab, for the sort
        for (const LicenseItem& item : licenses) tabbed.push_back(item.name + "\t");
        constexpr size_t kUsersPerBatch = 16;
        UsersWritten written;
        OrderedBatches<UserBatch> batches(
            pool_.get(), [&](int, UserBatch& batch) { FormatUserBatch(batch, work, tabbed); },
            [&](UserBatch& batch) { WriteUserBatch(batch, written); });
        UserBatch* filling = nullptr;
        for (size_t i = 0; i < users.size() && !written.stopped; ++i) {
            const UserItem& item = users[i];
            if (!(params.allUsers || item.selected) || !item.active) continue;
            if (!filling) filling = &batches.Next();
            filling->users.push_back(i);
            if (filling->users.size() == kUsersPerBatch) {
                batches.Submit();
                filling = nullptr;
            }
        }
        if (filling) batches.Submit();
        batches.Finish();
        // The license items keep the totals of the last user printed, as after its lines.
        if (written.last)
            for (size_t l = 0; l < licenses.size(); ++l)
                licenses[l].totals = work.Pair(users[*written.last].id, l);
    }

    // On a worker: each user's license lines with activity, in PrintSortedItems's order.
    template <typename Work>
    void FormatUserBatch(UserBatch& batch, const Work& work,
                         const std::vector<std::string>& tabbed) const {
        const auto& users = run_.Items().users;
        const auto& licenses = run_.Items().licenses;
        const ReportParams& params = run_.Params();
        const bool nds = run_.Server().isNDS;
        batch.row.resize(licenses.size());
        for (size_t u : batch.users) {
            for (size_t l = 0; l < licenses.size(); ++l) batch.row[l] = work.Pair(users[u].id, l);
            uint32_t printed = 0;
            for (size_t l : SortedItemOrder(
                     licenses.size(), params.sortKey, true,
                     [&](size_t i) -> const Totals& { return batch.row[i]; },
                     [&](size_t i) -> const std::string& { return tabbed[i]; })) {
                if (batch.row[l].LicenseSum() == 0) continue;
                ReportLayout::AppendPerUserLine(&batch.text.text, users[u].name, licenses[l].name,
                                                batch.row[l], params, nds);
                batch.text.ends.push_back(static_cast<uint32_t>(batch.text.text.size()));
                ++printed;
            }
            batch.lines.push_back(printed);
        }
    }

    // In list order: each user's title, lines (or "nothing found") and end of block, until
    // Cancel.
    void WriteUserBatch(UserBatch& batch, UsersWritten& written) {
        uint32_t from = 0;
        size_t line = 0;
        for (size_t k = 0; k < batch.users.size(); ++k) {
            const size_t u = batch.users[k];
            const uint32_t n = batch.lines[k];
            if (run_.Progress().Cancelled()) written.stopped = true;
            if (!written.stopped) {
                run_.Layout().BlockTitle(run_.Items().users[u].name);
                run_.CountPrinted();
                if (n == 0) {
                    run_.Layout().NothingFound(res::IDS_NO_LICENSE_ACTIVITY_FOUND);
                } else {
                    run_.Layout().CountedLines(batch.text.text, from, &batch.text.ends[line], n,
                                               false);
                    run_.CountPrinted(n);
                }
                run_.Layout().EndOfBlock();
                run_.ItemDone(ItemListKind::Users, u);
                written.last = u;
            }
            if (n > 0) from = batch.text.ends[line + n - 1];
            line += n;
        }
        batch.users.clear();
        batch.lines.clear();
        batch.text.Clear();
    }

    int Workers() const { return pool_ ? pool_->Workers() : 1; }

    ReportRun& run_;
    const std::vector<LogFile>& files_;
    RunScanHost host_;
    ReportRunResult result_;
    int threads_;
    std::shared_ptr<WorkPool> pool_;
};

}  // namespace

ReportRunResult RunReport(ReportRun& run, const std::vector<LogFile>& files) {
    return Engine(run, files).Run();
}

}  // namespace qx::reports
