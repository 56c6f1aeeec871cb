// Sequential reading of one log file in large blocks, with a logical position that the record
// loop and the repair move like a file pointer. The file is shared with the metering server,
// which may append while it is read: a read that meets the end returns what is there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_access.h"

namespace qx::reports {

class LogReader {
public:
    static constexpr size_t kReadAhead = 128;

    explicit LogReader(size_t blockSize = 1 << 20);

    bool Open(const std::filesystem::path& path, std::string* error);
    void Close() { file_.Close(); }

    // Copies up to `size` bytes from the position and advances it; answers the count.
    size_t Read(void* out, size_t size);
    // A pointer to `size` contiguous bytes at the position, advancing past them; nullptr (and
    // the position at the end of the file) when fewer are there. At least kReadAhead bytes
    // after them may be read (they are the following bytes of the file, or padding).
    const uint8_t* Take(size_t size) {
        if (position_ >= blockStart_ && position_ + size <= blockStart_ + blockLength_) {
            const uint8_t* at = block_.data() + (position_ - blockStart_);
            position_ += size;
            return at;
        }
        return TakeSlow(size);
    }

    uint64_t Position() const { return position_; }
    void Seek(uint64_t position) { position_ = position; }
    // The size of the file when it was opened.
    uint64_t SizeAtOpen() const { return sizeAtOpen_; }
    // A read failed (an I/O error, not the end of the file): the bytes from there on are
    // unknown, not absent.
    bool ReadFailed() const { return readFailed_; }

private:
    bool Fill(size_t need);
    const uint8_t* TakeSlow(size_t size);

    files::File file_;
    std::vector<uint8_t> block_;  // blockSize_ bytes of file and kReadAhead of padding
    size_t blockSize_;
    uint64_t blockStart_ = 0;  // file offset of block_[0]
    size_t blockLength_ = 0;   // valid bytes in block_
    uint64_t position_ = 0;
    uint64_t sizeAtOpen_ = 0;
    bool readFailed_ = false;
};

}  // namespace qx::reports
