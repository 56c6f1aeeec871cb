#include "reports/scan_memory.h"

#include <sys/mman.h>

#include <mutex>
#include <new>

namespace qx::reports {
namespace {

using Mapping = ScanMemory::Mapping;

// What is kept of one kind: its buffers' and its chains' mappings.
struct Kept {
    Mapping bytes, chains;
};

std::mutex keptMutex;
Kept kept[2];  // by ScanMemory::Kind

Mapping Map(size_t size, bool hugePages) {
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // (A few faults a block instead of one every 4 KiB.)
    if (hugePages) ::madvise(at, size, MADV_HUGEPAGE);
#else
    (void)hugePages;
#endif
    return {at, size};
}

void Unmap(Mapping& mapping) {
    if (mapping.at) ::munmap(mapping.at, mapping.size);
    mapping = {};
}

// The kept mapping when it is at least `size` bytes (taken out of the keeping), else a new one.
Mapping Take(Mapping& keptMapping, size_t size, bool hugePages) {
    if (keptMapping.at && keptMapping.size >= size) {
        Mapping taken = keptMapping;
        keptMapping = {};
        return taken;
    }
    return Map(size, hugePages);
}

// Keeps the larger of the kept mapping and `mapping`; unmaps the other.
void Keep(Mapping& keptMapping, Mapping& mapping) {
    if (keptMapping.at && keptMapping.size >= mapping.size) {
        Unmap(mapping);
        return;
    }
    Unmap(keptMapping);
    keptMapping = mapping;
    mapping = {};
}

}  // namespace

ScanMemory::ScanMemory(Kind kind, size_t slots, size_t slotBytes, size_t chainEntries,
                       size_t scratchBytes)
    : kind_(kind), slots_(slots), slotBytes_(slotBytes), chainEntries_(chainEntries) {
    const bool huge = kind == Kind::WholeBlocks;
    const size_t bytes = slots * slotBytes + scratchBytes;
    const size_t chains = slots * chainEntries * sizeof(uint32_t);
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        Kept& mine = kept[static_cast<int>(kind)];
        bytesMapping_ = Take(mine.bytes, bytes, huge);
        try {
            // (Chains are touched only as far as their blocks' records reach: small pages.)
            chainsMapping_ = Take(mine.chains, chains, false);
        } catch (...) {
            Keep(mine.bytes, bytesMapping_);
            throw;
        }
    }
    bytes_ = static_cast<uint8_t*>(bytesMapping_.at);
    chains_ = static_cast<uint32_t*>(chainsMapping_.at);
}

ScanMemory::~ScanMemory() {
    std::lock_guard<std::mutex> lock(keptMutex);
    Kept& mine = kept[static_cast<int>(kind_)];
    Keep(mine.bytes, bytesMapping_);
    Keep(mine.chains, chainsMapping_);
}

}  // namespace qx::reports
