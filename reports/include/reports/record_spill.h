// Records held back for later, per key, in a temporary file: the detail report reads the log
// once and keeps the records of every license but the first until their turn comes. Memory is
// one small buffer per key, whatever the size of the log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "reports/usage_record.h"

namespace qx::reports {

class RecordSpill {
public:
    // `keys`: how many chains; `directory`: where the temporary file goes ("" = the system's).
    explicit RecordSpill(size_t keys, std::string directory = {});
    ~RecordSpill();
    RecordSpill(const RecordSpill&) = delete;
    RecordSpill& operator=(const RecordSpill&) = delete;

    // False when the temporary file cannot be created or written.
    bool Ok() const { return ok_; }
    void Append(size_t key, const UsageRecord& record) { Append(key, record.bytes, record.length); }
    // The `length` bytes of a record.
    void Append(size_t key, const uint8_t* bytes, int length);
    // Hands the records of `key` back in the order they were appended; stops early when
    // `visit` answers false.
    void ForEach(size_t key, const std::function<bool(const UsageRecord&)>& visit);
    // The same a chunk at a time: `visit(records, size)` receives the records of a chunk as
    // ForEachPacked reads them; stops early when it answers false.
    void ForEachChunk(size_t key, const std::function<bool(const uint8_t*, size_t)>& visit);
    // The records packed in a chunk's bytes, one after the other.
    template <typename Visit>
    static void ForEachPacked(const uint8_t* data, size_t size, Visit&& visit) {
        UsageRecord record;
        for (size_t at = 0; at < size;) {
            const int length = data[at];
            record.Assign(data + at + 1, length);
            at += 1 + static_cast<size_t>(length);
            visit(record);
        }
    }

private:
    static constexpr size_t kChunk = 16 * 1024;
    static constexpr size_t kHeader = 12;  // next chunk offset (8), bytes used (4)
    struct Chain {
        std::vector<uint8_t> buffer;   // the chunk being filled
        int64_t head = -1, tail = -1;  // file offsets of the first and last written chunks
    };
    void FlushChain(size_t key);

    std::vector<Chain> chains_;
    std::FILE* file_ = nullptr;
    int64_t fileEnd_ = 0;
    bool ok_ = true;
};

}  // namespace qx::reports
