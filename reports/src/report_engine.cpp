#include "reports/report_engine.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "reports/ordered_batches.h"
#include "reports/parallel_scan.h"
#include "reports/record_spill.h"
#include "reports/spill_file.h"
#include "reports/work_pool.h"
#include "strings/string_ids.h"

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
    // Adds every pair of `other` into this table.
    void Add(const PairTotals& other) {
        for (const Slot& slot : other.slots_)
            if (slot.used) AddTotals(&(*this)[slot.key], slot.totals);
    }

private:
    struct Slot {
        uint64_t key = 0;
        Totals totals;
        bool used = false;
    };
    size_t Index(uint64_t key) const {
        const size_t mask = slots_.size() - 1;
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[at].used && slots_[at].key != key) at = (at + 1) & mask;
        return at;
    }
    void Rehash(size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (size_t n = size; n > 1; n >>= 1) --shift_;
        for (const Slot& slot : old)
            if (slot.used) slots_[Index(slot.key)] = slot;
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
    int shift_ = 64;  // 64 - log2 of the slots: the hash's top bits pick the slot
};

// One record's share of a pair's totals, as a worker hands it to the pair's part.
struct PairShare {
    uint64_t key;
    int32_t elapsed;
    int16_t inUse;
    uint16_t code;
};

// Hands each part's shares (`byPart[p]`, p < locks.size()) to `add(p, shares)` under that part's
// lock, then empties them: starting at part `first`, the parts whose locks are free first, then
// the others, waiting for their locks.
template <typename Share, typename Add>
void AddByPart(std::vector<std::vector<Share>>& byPart, std::vector<std::mutex>& locks,
               size_t first, Add&& add) {
    const size_t parts = byPart.size();
    size_t left = 0;
    for (const auto& shares : byPart) left += shares.empty() ? 0 : 1;
    for (size_t round = 0; left > 0; ++round) {
        for (size_t n = 0; n < parts && left > 0; ++n) {
            const size_t p = (first + n) % parts;
            auto& shares = byPart[p];
            if (shares.empty()) continue;
            std::unique_lock<std::mutex> lock(locks[p], std::defer_lock);
            if (round == 0 ? !lock.try_lock() : (lock.lock(), false)) continue;
            add(p, shares);
            shares.clear();
            --left;
        }
    }
}

// Pair totals split by key into parts, each behind a lock of its own: a worker sorts a
// block's shares by part and adds each part's shares under that part's lock, so each pair
// lives in one table (not once per worker) and the parts fill on several threads at once.
class SharedPairs {
public:
    explicit SharedPairs(size_t parts) : tables_(parts), locks_(parts) {}
    size_t Parts() const { return tables_.size(); }
    size_t PartOf(uint64_t key) const {
        return static_cast<size_t>(((key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull) >> 40) %
               tables_.size();
    }
    // Adds the shares sorted by part (`byPart[p]`), then empties them; starts at part
    // `first` and takes the parts whose locks are free first.
    void Add(std::vector<std::vector<PairShare>>& byPart, size_t first) {
        AddByPart(byPart, locks_, first, [this](size_t p, const std::vector<PairShare>& shares) {
            PairTotals& table = tables_[p];
            for (const PairShare& share : shares)
                RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse,
                                                &table[share.key]);
        });
    }
    // One share, under its part's lock (workers may be adding).
    void AddOne(const PairShare& share) {
        const size_t p = PartOf(share.key);
        std::lock_guard<std::mutex> lock(locks_[p]);
        RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse,
                                        &tables_[p][share.key]);
    }
    // Once no worker adds.
    const Totals* Find(uint64_t key) const { return tables_[PartOf(key)].Find(key); }

private:
    std::vector<PairTotals> tables_;
    std::vector<std::mutex> locks_;
};

// Totals per (row, column) pair in one dense table when the pairs are few enough (rows are
// users or licenses, columns licenses or users, both by item index): a record's pair is its
// cell, found without hashing, and the table (24 bytes a pair, 19 MB for 2000 users and 400
// licenses) is a quarter of the hash tables' size. Split by ranges of cells into parts, each
// behind a lock of its own, small enough to stay in a core's cache while a worker adds a
// block's shares of it.
class PairGrid {
public:
    // The largest table kept dense; beyond it the engine keeps hashed pairs (SharedPairs).
    static constexpr size_t kMaxCells = size_t{1} << 22;
    static bool Fits(size_t rows, size_t columns) {
        return columns > 0 && rows <= kMaxCells / columns;
    }

    PairGrid(size_t rows, size_t columns, size_t parts)
        : columns_(columns), cells_(rows * columns) {
        // (Cleared here, on one thread: workers faulting in fresh zero pages of one table at
        // the same time spend more in the kernel's locks than the clearing costs.)
        // Parts of a power of two cells each, at least as many as asked for.
        const size_t wanted = std::max<size_t>(parts, 1);
        while ((cells_.size() >> shift_) > wanted * 2 && shift_ < 31) ++shift_;
        locks_ = std::vector<std::mutex>((cells_.size() >> shift_) + 1);
    }
    uint32_t Cell(size_t row, size_t column) const {
        return static_cast<uint32_t>(row * columns_ + column);
    }
    size_t Parts() const { return locks_.size(); }
    size_t PartOf(uint32_t cell) const { return cell >> shift_; }
    const Totals& At(size_t row, size_t column) const { return cells_[Cell(row, column)]; }

    struct Share {
        uint32_t cell;
        int32_t elapsed;
        int16_t inUse;
        uint16_t code;
    };
    // Adds the shares sorted by part (`byPart[p]`), then empties them; starts at part `first`
    // and takes the parts whose locks are free first.
    void Add(std::vector<std::vector<Share>>& byPart, size_t first) {
        AddByPart(byPart, locks_, first, [this](size_t, const std::vector<Share>& shares) {
            for (const Share& share : shares)
                RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse,
                                                &cells_[share.cell]);
        });
    }

private:
    size_t columns_;
    std::vector<Totals> cells_;
    int shift_ = 0;
    std::vector<std::mutex> locks_;
};

// ----- the work of each report on the worker threads ----------------------------------------
// Each worker keeps its own totals (sums and maxima do not depend on the order of the
// records); what does depend on it — a user the NDS lookup may add, on an NDS server with all
// users — is left to the calling thread, which sees those records in log order (Merge).

// What every work shares: a measure (calendar cache) per worker and the eligible users as
// they stood when the scan began.
struct WorkBase {
    WorkBase(ReportRun& run, int workers)
        : run(run),
          users(run.EligibleUsers()),
          licenses(CountedLicenses(run)),
          sideEffects(run.UserFilterHasSideEffects()),
          measures(static_cast<size_t>(workers), run.Measure()) {}
    // ReportRun::LicenseItemOf in one look-up: the license items that count (selected, or all
    // licenses), each the first with its ID; the selection does not change during a scan.
    static IdIndex CountedLicenses(ReportRun& run) {
        IdIndex counted;
        const auto& items = run.Items().licenses;
        counted.Build(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const int32_t index = static_cast<int32_t>(i);
            if (run.FirstLicenseWithId(items[i].id) == index && run.LicenseCounts(index))
                counted.Insert(items[i].id, index);
        }
        return counted;
    }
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

// Detail lines formatted ahead on a worker: the bytes and where each line ends in them, with
// their elapsed seconds and largest in-use count. kDeferred in `ends` stands for a record whose
// user the NDS lookup may add: the calling thread takes it in its place (`deferred`, in order).
struct FormattedLines {
    static constexpr uint32_t kDeferred = ~uint32_t{0};
    std::string text;
    std::vector<uint32_t> ends;
    std::vector<UsageRecord> deferred;
    uint32_t elapsed = 0;
    int maximum = 0;
    void Clear() {
        text.clear();
        ends.clear();
        deferred.clear();
        elapsed = 0;
        maximum = 0;
    }
};

// Where a license's held-back records of one log block lie in the spill file.
struct SpillSpan {
    uint32_t block = 0;  // the license block
    uint32_t size = 0;
    uint64_t offset = 0;
};

// Detail: the lines of the first selected license formatted on the workers during the scan;
// the records of the other selected licenses that can pass the filters held back, each worker
// writing its log block's share into the spill file (packed as RecordSpill::ForEachPacked reads
// them), and formatted on the workers in their license's turn.
struct DetailWork : WorkBase {
    struct Output {
        FormattedLines first;                    // the first selected license's lines
        std::vector<std::vector<uint8_t>> held;  // later licenses' records, by license block
        std::vector<SpillSpan> spans;            // where EndBlock wrote them
    };
    DetailWork(ReportRun& run, int workers, const IdIndex& blockOf,
               const std::vector<size_t>& selected, SpillFile& spill)
        : WorkBase(run, workers),
          allUsers(run.Params().allUsers),
          blockOf(blockOf),
          spill(spill),
          packed(static_cast<size_t>(workers)) {
        for (const UserItem& user : run.Items().users) userNames.push_back(user.name);
        for (size_t item : selected) licenseNames.push_back(run.Items().licenses[item].name);
    }
    // The user filter as it stood when the scan began: 1 passes (with the name to print), 0
    // fails, -1 is the calling thread's to decide (the NDS lookup may add the user).
    int UserFilter(const UsageRecord& r, const std::string** name) const {
        const int32_t user = users.Find(r.UserId());
        if (user >= 0) {
            *name = &userNames[static_cast<size_t>(user)];
            return 1;
        }
        if (!allUsers) return 0;
        if (sideEffects) return -1;
        *name = &unknown;
        return 1;
    }
    // A record of license block `b` that passed the access kinds: the user filter, the date
    // range and its line.
    void Format(int worker, size_t b, const UsageRecord& r, FormattedLines& lines) {
        const std::string* name = nullptr;
        const int passes = UserFilter(r, &name);
        if (passes == 0) return;
        if (passes < 0) {
            lines.ends.push_back(FormattedLines::kDeferred);
            lines.deferred.push_back(r);
            return;
        }
        RecordMeasure& measure = measures[static_cast<size_t>(worker)];
        if (!measure.InRange(r)) return;
        ReportLayout::AppendDetailLine(&lines.text, r, licenseNames[b], *name, run.Params(),
                                       run.Server().isNDS);
        lines.ends.push_back(static_cast<uint32_t>(lines.text.size()));
        const uint16_t code = r.Code();
        if (CountsElapsed(code)) lines.elapsed += static_cast<uint32_t>(measure.Elapsed(r));
        if (CountsMaximum(code) && r.InUseCount() > lines.maximum) lines.maximum = r.InUseCount();
    }
    // Whether a record of a later license block is held back for the license's turn: only
    // when it can pass (the filters are applied again in its turn).
    bool HeldBack(const UsageRecord& r, RecordMeasure& measure) const {
        if (!run.PassesAccessKinds(r)) return false;
        const std::string* name = nullptr;
        const int passes = UserFilter(r, &name);
        return passes < 0 || (passes > 0 && measure.InRange(r));
    }
    void Process(int worker, const UsageRecord& r, Output& out) {
        const int32_t b = blockOf.Find(run.LicenseIdOf(r));
        if (b < 0) return;
        if (b == 0) {
            if (run.PassesAccessKinds(r)) Format(worker, 0, r, out.first);
            return;
        }
        if (!HeldBack(r, measures[static_cast<size_t>(worker)])) return;
        if (out.held.size() != licenseNames.size()) out.held.resize(licenseNames.size());
        std::vector<uint8_t>& held = out.held[static_cast<size_t>(b)];
        held.push_back(static_cast<uint8_t>(r.length));
        held.insert(held.end(), r.bytes, r.bytes + r.length);
    }
    // The block's held records into the spill file, one write, license after license.
    void EndBlock(int worker, Output& out) {
        std::vector<uint8_t>& bytes = packed[static_cast<size_t>(worker)];
        bytes.clear();
        for (size_t b = 0; b < out.held.size(); ++b) {
            std::vector<uint8_t>& held = out.held[b];
            if (held.empty()) continue;
            out.spans.push_back(
                {static_cast<uint32_t>(b), static_cast<uint32_t>(held.size()), bytes.size()});
            bytes.insert(bytes.end(), held.begin(), held.end());
            held.clear();
        }
        if (bytes.empty()) return;
        const uint64_t at = spill.Write(bytes.data(), bytes.size());
        for (SpillSpan& span : out.spans) span.offset += at;
    }

    const bool allUsers;
    const IdIndex& blockOf;
    SpillFile& spill;
    std::vector<std::vector<uint8_t>> packed;  // by worker
    std::vector<std::string> userNames;        // the user items' names when the scan began
    std::vector<std::string> licenseNames;     // by license block
    const std::string unknown = "UNKNOWN";
};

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

    // Detail: one scan; the first selected license's lines are written as the blocks come
    // back, the others' records held back and formatted on the workers in their turn.
    void Detail() {
        std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        // Which block each license ID belongs to (the first selected item with that ID).
        IdIndex blockOf;
        blockOf.Build(selected.size());
        for (size_t b = 0; b < selected.size(); ++b)
            blockOf.Insert(run_.Items().licenses[selected[b]].id, static_cast<int32_t>(b));
        std::vector<LicenseBlock> blocks(selected.size());
        for (size_t b = 0; b < selected.size(); ++b) blocks[b].item = selected[b];

        SpillFile spill;
        DetailWork work(run_, Workers(), blockOf, selected, spill);
        std::vector<std::vector<SpillSpan>> spans(selected.size());  // by license block
        struct Scan {
            using Output = DetailWork::Output;
            DetailWork& work;
            std::function<void(Output&)> merge;
            void Process(int worker, const UsageRecord& r, Output& out) {
                work.Process(worker, r, out);
            }
            void EndBlock(int worker, Output& out) { work.EndBlock(worker, out); }
            void Merge(Output& out) { merge(out); }
        } scan{work, [&](DetailWork::Output& out) {
                   WriteFormatted(blocks[0], out.first);
                   for (const SpillSpan& span : out.spans) spans[span.block].push_back(span);
                   out.spans.clear();
               }};
        if (!ScanParallel(scan)) return;
        if (run_.Progress().Cancelled()) return;
        EndBlock(blocks[0]);

        // One set of batches for every license, so their buffers are reused.
        struct Batch {
            size_t block = 0;
            std::vector<SpillSpan> spans;
            std::vector<uint8_t> records;  // read back on the worker
            FormattedLines lines;          // of the spans read back whole
            uint64_t taken = 0;            // the records of those spans
            bool readFailed = false;       // a span could not be read: the spans after it neither
        };
        // Of the license in turn: the held-back records whose lines were written, and whether
        // the temporary file failed for it (the batches after the failure are not written).
        uint64_t taken = 0;
        bool readFailed = false;
        // A quarter of a log block's records a batch (256 KiB with the default blocks; small
        // blocks in tests make a license's records span many batches).
        const size_t kBatchBytes = std::max<size_t>(EngineBlockBytes() / 4, 4096);
        OrderedBatches<Batch> batches(
            pool_.get(),
            [&](int worker, Batch& batch) {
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
            },
            [&](Batch& batch) {
                // In order: the lines of every record read back before the first failure.
                if (!readFailed) {
                    WriteFormatted(blocks[batch.block], batch.lines);
                    taken += batch.taken;
                    readFailed = batch.readFailed;
                }
                batch.lines.Clear();
            });
        for (size_t b = 1; b < blocks.size(); ++b) {
            if (run_.Progress().Cancelled()) return;
            taken = 0;
            readFailed = false;
            if (spill.Ok()) {
                Batch* filling = nullptr;
                size_t bytes = 0;
                for (const SpillSpan& span : spans[b]) {
                    if (!filling) {
                        filling = &batches.Next();
                        filling->block = b;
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
                batches.Finish();
            }
            if (!spill.Ok()) {
                // The temporary file failed: the license's held-back records from the log
                // instead, after the `taken` ones whose lines are written (the block's title,
                // lines, elapsed time and maximum go on from there).
                RecordMeasure measure = run_.Measure();
                const uint32_t id = run_.Items().licenses[blocks[b].item].id;
                const bool held = blockOf.Find(id) == static_cast<int32_t>(b);
                if (held && !ScanLogOnce([&](const UsageRecord& r) {
                        if (run_.LicenseIdOf(r) != id || !work.HeldBack(r, measure)) return;
                        if (taken > 0) {
                            --taken;
                            return;
                        }
                        BlockRecord(blocks[b], r);
                    }))
                    return;
                if (run_.Progress().Cancelled()) return;
            }
            EndBlock(blocks[b]);
        }
    }

    // ----- per license by user: totals per (license, user) in one pass ---------------------
    void ByUser() {
        std::vector<size_t> selected = SelectedLicenses(run_);
        if (selected.empty()) return;
        IdIndex blockOf;
        blockOf.Build(selected.size());
        for (size_t b = 0; b < selected.size(); ++b)
            blockOf.Insert(run_.Items().licenses[selected[b]].id, static_cast<int32_t>(b));
        RecordSpill held(selected.size());  // records of users the NDS lookup may add
        ByUserWork work(run_, Workers(), blockOf, selected.size(), held);
        if (!ScanParallel(work)) return;
        if (run_.Progress().Cancelled()) return;
        auto& users = run_.Items().users;
        for (size_t b = 0; b < selected.size(); ++b) {
            if (run_.Progress().Cancelled()) return;
            LicenseBlock block{selected[b]};
            BeginBlock(block);
            for (size_t i = 0; i < users.size(); ++i) {
                if (run_.EligibleUserOf(users[i].id) != static_cast<int32_t>(i)) continue;
                if (std::optional<Totals> found = work.Pair(b, users[i].id))
                    users[i].totals = *found;
            }
            uint64_t replayed = 0;  // the held-back records taken from the temporary file
            if (held.Ok())
                held.ForEach(b, [&](const UsageRecord& r) {
                    BlockRecord(block, r);
                    ++replayed;
                    return true;
                });
            if (!held.Ok() && work.sideEffects) {
                // The temporary file failed: the license's held-back records from the log
                // instead, after the ones already taken.
                const uint32_t id = run_.Items().licenses[block.item].id;
                if (!ScanLogOnce([&](const UsageRecord& r) {
                        if (run_.LicenseIdOf(r) != id || !work.HeldBack(b, r)) return;
                        if (replayed > 0) {
                            --replayed;
                            return;
                        }
                        BlockRecord(block, r);
                    }))
                    return;
                if (run_.Progress().Cancelled()) return;
            }
            EndBlock(block);
        }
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

    // The per-user blocks of the active users in list order: each user's license lines sorted
    // and formatted on the workers (PrintSortedItems over the user's pairs), written here with
    // the title, the page accounting and "nothing found", as PrintSortedLicenses writes them.
    template <typename Work>
    void PrintUsers(const Work& work) {
        auto& users = run_.Items().users;
        auto& licenses = run_.Items().licenses;
        const ReportParams& params = run_.Params();
        const bool nds = run_.Server().isNDS;
        std::vector<std::string> tabbed;  // the license names with their tab, for the sort
        for (const LicenseItem& item : licenses) tabbed.push_back(item.name + "\t");
        struct UserBatch {
            std::vector<size_t> users;
            std::vector<uint32_t> lines;  // by user: how many license lines
            FormattedLines text;
            std::vector<Totals> row;  // the worker's
        };
        constexpr size_t kUsersPerBatch = 16;
        bool stopped = false;
        std::optional<size_t> last;  // the last user printed
        OrderedBatches<UserBatch> batches(
            pool_.get(),
            [&](int, UserBatch& batch) {
                batch.row.resize(licenses.size());
                for (size_t u : batch.users) {
                    for (size_t l = 0; l < licenses.size(); ++l)
                        batch.row[l] = work.Pair(users[u].id, l);
                    uint32_t printed = 0;
                    for (size_t l : SortedItemOrder(
                             licenses.size(), params.sortKey, true,
                             [&](size_t i) -> const Totals& { return batch.row[i]; },
                             [&](size_t i) -> const std::string& { return tabbed[i]; })) {
                        if (batch.row[l].LicenseSum() == 0) continue;
                        ReportLayout::AppendPerUserLine(&batch.text.text, users[u].name,
                                                        licenses[l].name, batch.row[l], params,
                                                        nds);
                        batch.text.ends.push_back(static_cast<uint32_t>(batch.text.text.size()));
                        ++printed;
                    }
                    batch.lines.push_back(printed);
                }
            },
            [&](UserBatch& batch) {
                uint32_t from = 0;
                size_t line = 0;
                for (size_t k = 0; k < batch.users.size(); ++k) {
                    const size_t u = batch.users[k];
                    const uint32_t n = batch.lines[k];
                    if (run_.Progress().Cancelled()) stopped = true;
                    if (!stopped) {
                        run_.Layout().BlockTitle(users[u].name);
                        run_.CountPrinted();
                        if (n == 0) {
                            run_.Layout().NothingFound(res::IDS_NO_LICENSE_ACTIVITY_FOUND);
                        } else {
                            run_.Layout().CountedLines(batch.text.text, from,
                                                       &batch.text.ends[line], n, false);
                            run_.CountPrinted(n);
                        }
                        run_.Layout().EndOfBlock();
                        run_.ItemDone(ItemListKind::Users, u);
                        last = u;
                    }
                    if (n > 0) from = batch.text.ends[line + n - 1];
                    line += n;
                }
                batch.users.clear();
                batch.lines.clear();
                batch.text.Clear();
            });
        UserBatch* filling = nullptr;
        for (size_t i = 0; i < users.size() && !stopped; ++i) {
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
        if (last)
            for (size_t l = 0; l < licenses.size(); ++l)
                licenses[l].totals = work.Pair(users[*last].id, l);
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
