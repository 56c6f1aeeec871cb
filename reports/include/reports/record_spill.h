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
    void Append(size_t key, const UsageRecord& record);
    // Hands the records of `key` back in the order they were appended; stops early when
    // `visit` answers false.
    void ForEach(size_t key, const std::function<bool(const UsageRecord&)>& visit);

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
