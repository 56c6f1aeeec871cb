/*
 * Reads a file through one block in memory, so that small records need few file reads. Fill moves
 * the block to the current position, TakeSlow hands out a pointer into it and Read copies from it.
 * Such a pointer holds only until the block is next refilled, which may move or reallocate the
 * bytes.
 */
#include "reports/log_reader.h"

#include <algorithm>
#include <cstring>

#include "reports/log_read_fault.h"

namespace qx::reports {

LogReader::LogReader(size_t blockSize)
    : block_(std::max<size_t>(blockSize, 256) + kReadAhead, 0),
      blockSize_(std::max<size_t>(blockSize, 256)) {}

bool LogReader::Open(const std::filesystem::path& path, std::string* error) {
    blockStart_ = 0;
    blockLength_ = 0;
    position_ = 0;
    readFailed_ = false;
    if (!file_.Open(path, files::File::Mode::Read, error)) return false;
    file_.AdviseSequential();
    int64_t size = file_.Size();
    sizeAtOpen_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    return true;
}

// Makes block_ hold the bytes [position_, position_ + need) when the file has them.
bool LogReader::Fill(size_t need) {
    if (position_ >= blockStart_ && position_ + need <= blockStart_ + blockLength_) return true;
    if (need > blockSize_) {
        blockSize_ = need;
        block_.resize(need + kReadAhead, 0);
    }
    // Keep the bytes from the position on that are already in the block, read the rest.
    size_t kept = 0;
    if (position_ >= blockStart_ && position_ < blockStart_ + blockLength_) {
        // With 256 bytes loaded from offset 1000 and the position at 1200, the last 56 move to the
        // front and reading goes on at 1256.
        kept = static_cast<size_t>(blockStart_ + blockLength_ - position_);
        std::memmove(block_.data(), block_.data() + (position_ - blockStart_), kept);
    }
    blockStart_ = position_;
    blockLength_ = kept;
    long n = ReadLogAt(file_, blockStart_ + kept, block_.data() + kept, blockSize_ - kept);
    if (n > 0) blockLength_ += static_cast<size_t>(n);
    if (n < 0) readFailed_ = true;
    return blockLength_ >= need;
}

const uint8_t* LogReader::TakeSlow(size_t size) {
    if (!Fill(size)) {
        // The position moves to the end of the loaded bytes, so a caller who wants that remainder
        // must seek back first.
        position_ = blockStart_ + blockLength_;
        return nullptr;
    }
    const uint8_t* at = block_.data() + (position_ - blockStart_);
    position_ += size;
    return at;
}

size_t LogReader::Read(void* out, size_t size) {
    // A false result is no obstacle here, as whatever was loaded is still copied.
    Fill(size);
    size_t available = 0;
    if (position_ >= blockStart_ && position_ < blockStart_ + blockLength_)
        available = static_cast<size_t>(blockStart_ + blockLength_ - position_);
    size_t n = std::min(size, available);
    if (n) std::memcpy(out, block_.data() + (position_ - blockStart_), n);
    position_ += n;
    return n;
}

}  // namespace qx::reports
