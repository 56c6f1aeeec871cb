#include "reports/report_engine.h"

#include <vector>

#include "reports/record_spill.h"
#include "strings/string_ids.h"

namespace qx::reports {
namespace {

bool ShowsPercentage(ReportType type) {
    return type == ReportType::LicenseSummary || type == ReportType::CostSavings;
}

// The license items a list-ordered report visits: selected ones, in list order.
std::vector<size_t> SelectedLicenses(ReportRun& run) {
    std::vector<size_t> out;
    const auto& licenses = run.Items().licenses;
    for (size_t i = 0; i < licenses.size(); ++i)
        if (licenses[i].selected) out.push_back(i);
    return out;
}

// Totals per (user ID, license item) for the per-user report: open addressing over 64-bit keys,
// growing as pairs appear, the totals kept in the slot itself (one memory access a record).
// Bounded by the users and licenses of the server, not by the log.
class PairTotals {
public:
    PairTotals() { Rehash(1 << 12); }
    Totals& operator[](uint64_t key) {
        Slot* slot = &slots_[Index(key)];
        if (!slot->used) {
            if ((used_ + 1) * 2 > slots_.size()) {
                Rehash(slots_.size() * 2);
                slot = &slots_[Index(key)];
            }
            slot->used = true;
            slot->key = key;
            ++used_;
        }
        return slot->totals;
    }
    const Totals* Find(uint64_t key) const {
        const Slot& slot = slots_[Index(key)];
        return slot.used ? &slot.totals : nullptr;
    }

private:
    struct Slot {
        uint64_t key = 0;
        Totals totals;
        bool used = false;
    };
    size_t Index(uint64_t key) const {
        const size_t mask = slots_.size() - 1;
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (slots_[at].used && slots_[at].key != key) at = (at + 1) & mask;
        return at;
    }
    void Rehash(size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.used) slots_[Index(slot.key)] = slot;
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

class Engine {
public:
    Engine(ReportRun& run, const std::vector<LogFile>& files)
        : run_(run),
          files_(files),
          host_(run.Progress(), ShowsPercentage(run.Params().type), kRecordsPerTick) {}

    ReportRunResult Run() {
        run_.SelectAllWhereTicked();
        run_.Layout().ResetPage();
        switch (run_.Params().type) {
            case ReportType::LicenseSummary:
            case ReportType::CostSavings: Summary(); break;
            case ReportType::Detail:
            case ReportType::PerLicenseByUser: ListOrdered(); break;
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
    bool Scan(Consumer&& consumer) {
        result_.status = ScanLogFilesWith(files_, consumer, host_);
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
        bool ok = Scan([&](const UsageRecord& r) {
            if (sideEffects && !run_.PassesUserFilter(r, &user, &name)) return;
            int32_t index = run_.LicenseItemOf(r);
            if (index < 0) return;
            if (!sideEffects && !allUsers && run_.EligibleUserOf(r.UserId()) < 0) return;
            if (!run_.InRange(r)) return;
            run_.Accumulate(r, &licenses[static_cast<size_t>(index)].totals);
        });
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
            if (user >= 0) run_.Accumulate(r, &run_.Items().users[static_cast<size_t>(user)].totals);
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

    void ListOrdered() {
        std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        // Which block each license ID belongs to (the first selected item with that ID).
        IdIndex blockOf;
        blockOf.Build(selected.size());
        for (size_t b = 0; b < selected.size(); ++b)
            blockOf.Insert(run_.Items().licenses[selected[b]].id, static_cast<int32_t>(b));
        std::vector<LicenseBlock> blocks(selected.size());
        for (size_t b = 0; b < selected.size(); ++b) blocks[b].item = selected[b];

        RecordSpill spill(selected.size());
        BeginBlock(blocks[0]);
        bool ok = Scan([&](const UsageRecord& r) {
            int32_t b = blockOf.Find(run_.LicenseIdOf(r));
            if (b < 0) return;
            if (b == 0) BlockRecord(blocks[0], r);
            else if (spill.Ok()) spill.Append(static_cast<size_t>(b), r);
        });
        if (!ok) return;
        if (run_.Progress().Cancelled()) return;
        EndBlock(blocks[0]);
        for (size_t b = 1; b < blocks.size(); ++b) {
            if (run_.Progress().Cancelled()) return;
            BeginBlock(blocks[b]);
            if (spill.Ok()) {
                spill.ForEach(b, [&](const UsageRecord& r) {
                    BlockRecord(blocks[b], r);
                    return true;
                });
            }
            if (!spill.Ok()) {
                // The temporary file failed: read the log again for this license.
                const uint32_t id = run_.Items().licenses[blocks[b].item].id;
                blocks[b] = LicenseBlock{blocks[b].item};
                if (run_.Params().type == ReportType::PerLicenseByUser) run_.ClearUserTotals();
                if (!Scan([&](const UsageRecord& r) {
                        if (run_.LicenseIdOf(r) == id) BlockRecord(blocks[b], r);
                    }))
                    return;
                if (run_.Progress().Cancelled()) return;
            }
            EndBlock(blocks[b]);
        }
    }

    // ----- per user: marking and totals in one pass ----------------------------------------
    void PerUser() {
        auto& users = run_.Items().users;
        auto& licenses = run_.Items().licenses;
        run_.ClearUserTotals();
        for (auto& user : users) user.active = false;
        PairTotals totals;  // (user ID, license item) -> totals
        // Without NDS additions the filter's outcome is the eligible user item, found without
        // copying its name.
        const bool sideEffects = run_.UserFilterHasSideEffects();
        int32_t user;
        std::string name;
        bool ok = Scan([&](const UsageRecord& r) {
            if (!run_.InRange(r)) return;
            const bool passes = sideEffects ? run_.PassesUserFilter(r, &user, &name)
                                            : (user = run_.EligibleUserOf(r.UserId())) >= 0;
            if (passes && user >= 0) users[static_cast<size_t>(user)].active = true;
            int32_t license = run_.LicenseItemOf(r);
            if (license < 0) return;
            run_.Accumulate(r, &totals[(uint64_t{r.UserId()} << 32) | static_cast<uint32_t>(license)]);
        });
        if (!ok || run_.Progress().Cancelled()) return;
        for (size_t i = 0; i < users.size(); ++i) {
            if (run_.Progress().Cancelled()) return;
            const UserItem& item = users[i];
            if (!(run_.Params().allUsers || item.selected) || !item.active) continue;
            run_.Layout().BlockTitle(item.name);
            run_.CountPrinted();
            for (size_t l = 0; l < licenses.size(); ++l) {
                const Totals* found = totals.Find((uint64_t{item.id} << 32) | static_cast<uint32_t>(l));
                licenses[l].totals = found ? *found : Totals{};
            }
            if (run_.PrintSortedLicenses(true, item.name) == 0)
                run_.Layout().NothingFound(res::IDS_NO_LICENSE_ACTIVITY_FOUND);
            run_.Layout().EndOfBlock();
            run_.ItemDone(ItemListKind::Users, i);
        }
    }

    ReportRun& run_;
    const std::vector<LogFile>& files_;
    RunScanHost host_;
    ReportRunResult result_;
};

}  // namespace

ReportRunResult RunReport(ReportRun& run, const std::vector<LogFile>& files) {
    return Engine(run, files).Run();
}

}  // namespace qx::reports
