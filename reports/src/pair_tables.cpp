#include "pair_tables.h"

#include <algorithm>
#include <utility>

namespace qx::reports {

void PairTotals::Rehash(size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    shift_ = 64;
    for (size_t n = size; n > 1; n >>= 1) --shift_;
    for (const Slot& slot : old)
        if (slot.used) slots_[Index(slot.key)] = slot;
}

void SharedPairs::Add(std::vector<std::vector<PairShare>>& byPart, size_t first) {
    AddByPart(byPart, locks_, first, [this](size_t p, const std::vector<PairShare>& shares) {
        PairTotals& table = tables_[p];
        for (const PairShare& share : shares)
            RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse,
                                            &table[share.key]);
    });
}

void SharedPairs::AddOne(const PairShare& share) {
    const size_t p = PartOf(share.key);
    std::lock_guard<std::mutex> lock(locks_[p]);
    RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse, &tables_[p][share.key]);
}

PairGrid::PairGrid(size_t rows, size_t columns, size_t parts)
    : columns_(columns), cells_(rows * columns) {
    // (Cleared here, on one thread: workers faulting in fresh zero pages of one table at the
    // same time spend more in the kernel's locks than the clearing costs.)
    // Parts of a power of two cells each, at least as many as asked for.
    const size_t wanted = std::max<size_t>(parts, 1);
    while ((cells_.size() >> shift_) > wanted * 2 && shift_ < 31) ++shift_;
    locks_ = std::vector<std::mutex>((cells_.size() >> shift_) + 1);
}

void PairGrid::Add(std::vector<std::vector<Share>>& byPart, size_t first) {
    AddByPart(byPart, locks_, first, [this](size_t, const std::vector<Share>& shares) {
        for (const Share& share : shares)
            RecordMeasure::AccumulateValues(share.code, share.elapsed, share.inUse,
                                            &cells_[share.cell]);
    });
}

}  // namespace qx::reports
