/*
 * Keeps records per key in memory and moves them to one shared temporary file, a chunk of kChunk
 * bytes at a time, when a key's buffer fills. The chunks of a key form a linked list through the
 * file, in the order of the Append calls. ForEach follows that list from its head and then visits
 * what is still in the buffer. A file failure clears ok_, which nothing here sets again.
 */
#include "reports/record_spill.h"

#include "reports/spill_read_fault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qx::reports {
namespace {

void PutU64(uint8_t* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t GetU64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

}  // namespace

RecordSpill::RecordSpill(size_t keys, std::string directory) : chains_(keys) {
    if (directory.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        directory = (tmp && *tmp) ? tmp : "/tmp";
    }
    std::string pattern = directory + "/qxspill-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        ok_ = false;
        return;
    }
    ::unlink(pattern.c_str());  // the file goes when it is closed
    file_ = ::fdopen(fd, "w+b");
    // The stream owns fd once fdopen succeeds; on failure fd is still open and has to be closed
    // here.
    if (!file_) {
        ::close(fd);
        ok_ = false;
    }
}

RecordSpill::~RecordSpill() {
    if (file_) std::fclose(file_);
}

void RecordSpill::Append(size_t key, const uint8_t* bytes, int length) {
    Chain& chain = chains_[key];
    // One length byte precedes the record, so 40 bytes take 41 and length must lie in 0 to 255.
    const size_t size = 1 + static_cast<size_t>(length);
    if (chain.buffer.empty()) chain.buffer.reserve(kChunk), chain.buffer.resize(kHeader);
    if (chain.buffer.size() + size > kChunk) FlushChain(key);
    // A flush empties the buffer, so room for the header has to be made again before the record.
    if (chain.buffer.empty()) chain.buffer.resize(kHeader);
    chain.buffer.push_back(static_cast<uint8_t>(length));
    chain.buffer.insert(chain.buffer.end(), bytes, bytes + length);
}

void RecordSpill::FlushChain(size_t key) {
    Chain& chain = chains_[key];
    if (chain.buffer.size() <= kHeader || !file_) return;
    const int64_t at = fileEnd_;
    // All ones mark the last chunk; the key's next flush overwrites them with the offset of the
    // chunk it adds.
    PutU64(chain.buffer.data(), ~uint64_t{0});
    const uint32_t used = static_cast<uint32_t>(chain.buffer.size());
    std::memcpy(chain.buffer.data() + 8, &used, 4);
    // The used size is taken before this padding, which makes every chunk the kChunk bytes that
    // ForEachChunk reads.
    chain.buffer.resize(kChunk, 0);
    if (std::fseek(file_, at, SEEK_SET) != 0 ||
        std::fwrite(chain.buffer.data(), 1, kChunk, file_) != kChunk)
        ok_ = false;
    fileEnd_ += kChunk;
    if (chain.tail >= 0) {
        uint8_t next[8];
        PutU64(next, static_cast<uint64_t>(at));
        if (std::fseek(file_, chain.tail, SEEK_SET) != 0 || std::fwrite(next, 1, 8, file_) != 8)
            ok_ = false;
    } else {
        chain.head = at;
    }
    chain.tail = at;
    chain.buffer.clear();
}

void RecordSpill::ForEach(size_t key, const std::function<bool(const UsageRecord&)>& visit) {
    UsageRecord record;
    ForEachChunk(key, [&](const uint8_t* data, size_t size) {
        for (size_t at = 0; at < size;) {
            int length = data[at];
            record.Assign(data + at + 1, length);
            at += 1 + static_cast<size_t>(length);
            if (!visit(record)) return false;
        }
        return true;
    });
}

void RecordSpill::ForEachChunk(size_t key,
                               const std::function<bool(const uint8_t*, size_t)>& visit) {
    Chain& chain = chains_[key];
    auto walk = [&](const uint8_t* data, size_t used) {
        return used <= kHeader || visit(data + kHeader, used - kHeader);
    };
    std::vector<uint8_t> chunk(kChunk);
    for (int64_t at = chain.head; at >= 0 && file_;) {
        // A failed read ends the walk, buffer included, after visit has had the earlier chunks; a
        // caller going on from another source must skip those records.
        if (!detail::SpillReadAllowed(kChunk) || std::fseek(file_, at, SEEK_SET) != 0 ||
            std::fread(chunk.data(), 1, kChunk, file_) != kChunk) {
            ok_ = false;
            return;
        }
        uint32_t used = 0;
        std::memcpy(&used, chunk.data() + 8, 4);
        if (!walk(chunk.data(), used)) return;
        uint64_t next = GetU64(chunk.data());
        at = next == ~uint64_t{0} ? -1 : static_cast<int64_t>(next);
    }
    if (chain.buffer.size() > kHeader) walk(chain.buffer.data(), chain.buffer.size());
}

}  // namespace qx::reports
