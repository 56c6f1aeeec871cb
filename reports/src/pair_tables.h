// The report engine's totals per pair — (user, license) for the per-user report, (license, user)
// for the summary of license use by user — kept while the workers add the records of their
// blocks: a dense grid where the pairs are few enough (PairGrid), else hashed pairs
// (SharedPairs over PairTotals). Both are split into parts, each behind a lock of its own: a
// worker sorts a block's shares by part and adds each part's shares under that part's lock, so
// each pair lives in one table (not once per worker) and the parts fill on several threads at
// once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "reports/report_items.h"
#include "reports/report_run.h"

namespace qx::reports {

// Totals per 64-bit key: open addressing, growing as pairs appear, the totals kept in the slot
// itself (one memory access a record). Bounded by the users and licenses of the server, not by
// the log.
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
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[at].used && slots_[at].key != key) at = (at + 1) & mask;
        return at;
    }
    void Rehash(size_t size);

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

// Pair totals split by key into parts, each a PairTotals behind a lock of its own.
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
    void Add(std::vector<std::vector<PairShare>>& byPart, size_t first);
    // One share, under its part's lock (workers may be adding).
    void AddOne(const PairShare& share);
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

    PairGrid(size_t rows, size_t columns, size_t parts);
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
    void Add(std::vector<std::vector<Share>>& byPart, size_t first);

private:
    size_t columns_;
    std::vector<Totals> cells_;
    int shift_ = 0;
    std::vector<std::mutex> locks_;
};

}  // namespace qx::reports
