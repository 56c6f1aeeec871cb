// One report run: the items, the filters, the totals and the printing that every way of
// visiting the log shares. The engine (report_engine.h) drives it over the log.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/calendar_cache.h"
#include "reports/log_files.h"
#include "reports/log_scan.h"
#include "reports/report_items.h"
#include "reports/report_layout.h"
#include "reports/report_params.h"
#include "reports/usage_record.h"

namespace qx::reports {

// OPTIONS words 60 (licenses owned) and 62 (cost per license) of a license profile.
struct CostOptions {
    uint16_t owned = 0;
    uint16_t costPerLicense = 0;
};

enum class ItemListKind { Licenses, Users };

// What a run needs from the directory and the dialog around it.
class ReportEnvironment {
public:
    virtual ~ReportEnvironment() = default;
    // NDS servers: the name of a user that is in no user item, looked up by object ID with the
    // name context "[Root]" (restored afterwards); nullopt when the lookup fails.
    virtual std::optional<std::string> ResolveUserName(uint32_t /*userId*/) { return std::nullopt; }
    // Segment 1 of the license's OPTIONS; nullopt when it cannot be read.
    virtual std::optional<CostOptions> ReadCostOptions(const std::string& /*license*/) {
        return std::nullopt;
    }
    // GetProfileMaximum of the license.
    virtual uint16_t ProfileMaximum(const std::string& /*license*/) { return 1; }
    // The run has finished with the item at `index` of the list: deselect it when asked, and
    // scroll so that `topIndex` is the first visible item when one is given.
    virtual void ItemDone(ItemListKind, size_t /*index*/, bool /*deselect*/,
                          std::optional<size_t> /*topIndex*/) {}
    // An NDS-resolved user was added to the user list at `index`.
    virtual void UserItemAdded(size_t /*index*/) {}
};

// What the progress window gives the run.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    // The tick: lets the window and the desktop run and refreshes the elapsed time when due.
    virtual void Tick() = 0;
    virtual bool Cancelled() const = 0;
    // The percentage done of a single-file summary scan (0 = not shown).
    virtual void SetPercentage(int /*percent*/) {}
    virtual void ShowMessage(const ::qx::ui::MessageBoxRequest& request) = 0;
    virtual void Beep() {}
};

struct ReportServer {
    bool isNDS = false;
    LicenseIdOrder licenseIdOrder = LicenseIdOrder::LeastSignificantFirst;
};

struct ReportItems {
    std::vector<LicenseItem> licenses;  // alphabetical
    std::vector<UserItem> users;        // list order
};

struct ReportRunResult {
    int status = 0;        // 0 done (or cancelled), kScanStopped or kScanStoppedByDamage
    bool printed = false;  // anything was printed (the definition dialog's "nothing found")
    bool cancelled = false;
};

// A small open-addressing table from 32-bit IDs to item indexes.
class IdIndex {
public:
    void Build(size_t expected);
    void Insert(uint32_t id, int32_t index);  // keeps the first index of an ID
    int32_t Find(uint32_t id) const {
        if (mask_ == 0) return -1;
        for (size_t at = Hash(id) & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.value < 0) return -1;
            if (slot.key == id) return slot.value;
        }
    }

private:
    static size_t Hash(uint32_t id) { return (id * 0x9E3779B1u) >> 7; }
    struct Slot {
        uint32_t key = 0;
        int32_t value = -1;  // -1: free
    };
    std::vector<Slot> slots_;  // a key and its value in one cache line
    size_t mask_ = 0;
};

// The date-range test, the elapsed seconds and AccumulateRecord of a run: the per-record
// arithmetic, free of the items, so a copy can work on each thread.
class RecordMeasure {
public:
    RecordMeasure(std::time_t start, std::time_t end, bool directCalendar)
        : start_(start), end_(end), directCalendar_(directCalendar) {}

    // (For a UsageRecord or a RecordInPlace.)
    template <typename Record>
    bool InRange(const Record& record) {
        if (start_ == end_ || start_ == 0 || end_ == 0) return true;
        return InRangeSlow(record);
    }
    template <typename Record>
    [[gnu::always_inline]] int32_t Elapsed(const Record& record) {
        if (directCalendar_) return RecordElapsed(AsUsageRecord(record));
        // A use within one day: the difference of its minutes (one day has one UTC offset
        // under the conversion's daylight-saving flag 0).
        const uint8_t* b = record.bytes;
        if (b[13] == b[17] && b[14] == b[18] && b[13] >= 1 && b[13] <= 12 && b[14] >= 1 &&
            b[14] <= 31 && b[15] <= 23 && b[16] <= 59 && b[19] <= 23 && b[20] <= 59 &&
            !HasTimeInOnly(record.Code()))
            return ((b[19] - b[15]) * 60 + (b[20] - b[16])) * 60;
        return ElapsedAcrossDays(record);
    }
    // AccumulateRecord: one record into a set of totals.
    template <typename Record>
    [[gnu::always_inline]] void Accumulate(const Record& record, Totals* t) {
        const uint16_t code = record.Code();
        AccumulateValues(code, CountsElapsed(code) ? Elapsed(record) : 0,
                         CountsMaximum(code) ? record.InUseCount() : 0, t);
    }
    // The same with the record's code, elapsed seconds (counted for codes 1, 4, 5, 201) and
    // in-use count (counted for codes 1, 2, 3, 5, 201) taken out of it beforehand.
    [[gnu::always_inline]] static void AccumulateValues(uint16_t code, int32_t elapsed,
                                                        int32_t inUse, Totals* t) {
        switch (code) {
            case kEventUse:
            case kEventUse2: ++t->executions; break;
            case kEventRejected: ++t->rejected; break;
            case kEventQueued: ++t->queued; break;
            case kEventPurged:
            case kEventPurgedWithCount:
                ++t->purged;
                ++t->executions;
                break;
            default: return;
        }
        if (CountsElapsed(code)) t->elapsed += static_cast<uint32_t>(elapsed);
        if (CountsMaximum(code) && inUse > static_cast<int32_t>(t->maximum))
            t->maximum = static_cast<uint32_t>(inUse);
    }

private:
    template <typename Record>
    bool InRangeSlow(const Record& record) {
        if (directCalendar_) return RecordInRange(AsUsageRecord(record), start_, end_);
        const std::time_t in = calendar_.Convert(TimeIn(record));
        if (in >= start_ && in <= end_) return true;
        const std::time_t out = calendar_.Convert(TimeOut(record));
        return out >= start_ && out <= end_;
    }
    // (Inline: about one use in six runs over midnight.)
    template <typename Record>
    int32_t ElapsedAcrossDays(const Record& record) {
        RecordTime in = TimeIn(record), out = TimeOut(record);
        if (!in.present || !out.present) return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(calendar_.Convert(out)) -
                                    static_cast<uint32_t>(calendar_.Convert(in)));
    }

    std::time_t start_, end_;
    bool directCalendar_;
    CalendarCache calendar_;
};

// PrintSortedItems' order of `n` items: list order for the key "Name" (and for users also
// "Maximum"), else by descending key value of `totalsOf(i)` and, among equal values, by
// `tabbedNameOf(i)` (the item's name and a tab) in list-box order.
template <typename TotalsOf, typename TabbedNameOf>
std::vector<size_t> SortedItemOrder(size_t n, SortKey key, bool licenses, TotalsOf&& totalsOf,
                                    TabbedNameOf&& tabbedNameOf) {
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    if (key == SortKey::Name || (!licenses && key == SortKey::Maximum)) return order;
    auto value = [&](size_t i) -> uint32_t {
        const Totals& t = totalsOf(i);
        switch (key) {
            case SortKey::ElapsedTime: return t.elapsed;
            case SortKey::Executions: return t.executions;
            case SortKey::QueuesRejects: return t.queued + t.rejected;
            case SortKey::Purges: return t.purged;
            case SortKey::Maximum: return t.maximum;
            case SortKey::Name: break;
        }
        return 0;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        uint32_t va = value(a), vb = value(b);
        if (va != vb) return va > vb;
        return ListBoxLess(tabbedNameOf(a), tabbedNameOf(b));
    });
    return order;
}

class ReportRun {
public:
    ReportRun(const ReportParams& params, ReportItems& items, ReportOutput& output,
              ReportEnvironment& environment, ReportProgress& progress, ReportServer server,
              bool directCalendar = false);

    const ReportParams& Params() const { return params_; }
    ReportItems& Items() { return items_; }
    ReportLayout& Layout() { return layout_; }
    ReportEnvironment& Environment() { return env_; }
    ReportProgress& Progress() { return progress_; }
    const ReportServer& Server() const { return server_; }

    // Selects every item of the list whose "all" box is ticked (common start of a run).
    void SelectAllWhereTicked();
    // The first license item with the record's license ID, when it is selected (or all
    // licenses are); else -1.
    int32_t LicenseItemOf(const UsageRecord& record) const {
        int32_t index = licenseIds_.Find(LicenseIdOf(record));
        return LicenseCounts(index) ? index : -1;
    }
    // The first license item index with this ID (selected or not), -1 when none.
    int32_t FirstLicenseWithId(uint32_t id) const { return licenseIds_.Find(id); }
    bool LicenseCounts(int32_t index) const {
        return index >= 0 &&
               (params_.allLicenses || items_.licenses[static_cast<size_t>(index)].selected);
    }
    template <typename Record>
    uint32_t LicenseIdOf(const RecordFields<Record>& r) const {
        return r.LicenseId(server_.licenseIdOrder);
    }

    // The access-kind filter (effective in the detail report only).
    bool PassesAccessKinds(const UsageRecord& record) const;
    // The user filter and name lookup. On a pass, *userIndex is the matching (or newly added)
    // user item or -1, and *name the name to print ("UNKNOWN", an item's name, or "." and the
    // NDS-resolved name).
    bool PassesUserFilter(const UsageRecord& record, int32_t* userIndex, std::string* name);
    // Whether the user filter's outcome for this user ID can change during the run (an NDS
    // server with all users: unknown IDs are resolved and added).
    bool UserFilterHasSideEffects() const { return server_.isNDS && params_.allUsers; }
    // The user item for a user ID when the filter cannot change (see above); -1 when none.
    int32_t EligibleUserOf(uint32_t userId) const { return userIds_.Find(userId); }
    // A copy of the eligible users' index as it stands (for the engine's worker threads,
    // which must not see it change).
    IdIndex EligibleUsers() const { return userIds_; }

    bool InRange(const UsageRecord& record) { return measure_.InRange(record); }
    int32_t Elapsed(const UsageRecord& record) { return measure_.Elapsed(record); }
    // AccumulateRecord: one record into a set of totals.
    void Accumulate(const UsageRecord& record, Totals* t) { measure_.Accumulate(record, t); }
    // The date-range test, elapsed time and totals as a value of its own: each worker thread
    // of the engine works with a copy (its calendar cache is its own).
    const RecordMeasure& Measure() const { return measure_; }

    // PrintSortedItems over the license items; `perUser` selects the per-user line (with
    // blockName first in comma-delimited form) instead of the summary or cost line.
    // Answers the number of printed lines.
    size_t PrintSortedLicenses(bool perUser, const std::string& blockName);
    size_t PrintSortedUsers(const std::string& blockName);

    void ClearLicenseTotals();
    void ClearUserTotals();
    void ItemDone(ItemListKind list, size_t index);

    // Lines printed in this run (for the end of report and "nothing found").
    uint64_t Printed() const { return printed_; }
    void CountPrinted(uint64_t n = 1) { printed_ += n; }
    long TotalSavings() const { return totalSavings_; }

private:
    void RebuildUserIndex();
    std::vector<size_t> SortedOrder(bool licenses) const;

    const ReportParams& params_;
    ReportItems& items_;
    ReportLayout layout_;
    ReportEnvironment& env_;
    ReportProgress& progress_;
    ReportServer server_;
    RecordMeasure measure_;
    IdIndex licenseIds_;
    IdIndex userIds_;  // eligible user items: selected, or all when all users are ticked
    uint64_t printed_ = 0;
    long totalSavings_ = 0;
};

// The scan host of a run: ticks the progress window and keeps the percentage done. With
// `stride` 1 every record ticks; the engine ticks every `stride` records.
class RunScanHost final : public LogScanHost {
public:
    RunScanHost(ReportProgress& progress, bool showPercentage, uint32_t stride)
        : progress_(progress),
          percentage_(showPercentage),
          stride_(stride),
          countdown_(1),
          cancelled_(progress.Cancelled()) {}
    void Tick(uint64_t position, uint64_t fileSize) override {
        if (--countdown_ != 0) return;
        countdown_ = stride_;
        if (percentage_) {
            int percent = fileSize ? static_cast<int>(position * 100 / fileSize) : 1;
            progress_.SetPercentage(percent < 1 ? 1 : percent > 100 ? 100 : percent);
        }
        progress_.Tick();
        cancelled_ = progress_.Cancelled();
    }
    // For the engine's threaded scan, which counts records in blocks: the record that ticks
    // next (1 = the next one), and records that go by without a tick (fewer than that).
    uint32_t RecordsUntilTick() const { return countdown_; }
    void SkipRecords(uint32_t n) { countdown_ -= n; }
    // The cancel flag changes only while the window handles a tick (its Cancel button is a
    // message the tick dispatches), so it is read again after each tick.
    bool Cancelled() const override { return cancelled_; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& request) override {
        progress_.ShowMessage(request);
    }
    void Beep() override { progress_.Beep(); }

private:
    ReportProgress& progress_;
    bool percentage_;
    uint32_t stride_;
    uint32_t countdown_;
    bool cancelled_;
};

}  // namespace qx::reports
