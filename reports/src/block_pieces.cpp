#include "reports/block_pieces.h"

#include <cstring>

#include "reports/log_read_fault.h"

namespace qx::reports::detail {

bool BlockPieces::ReadPiece() {
    const uint32_t asked = std::min(kScanPiece, wanted_ - (base_ + have_));
    const long got = ReadLogAt(*slot_.file, slot_.offset + base_ + have_, buffer_ + have_, asked);
    if (got > 0) have_ += static_cast<uint32_t>(got);
    if (got < 0) failed_ = true;
    whole_ = got < static_cast<long>(asked) || base_ + have_ == wanted_;
    if (whole_) std::memset(buffer_ + have_, 0, LogReader::kReadAhead);
    return got >= 0;
}

bool BlockPieces::Start() {
    const bool readable = ReadPiece();
    // (A block smaller than the head is held whole.)
    const uint32_t headBytes = std::min(kScanHead, wanted_);
    const uint32_t head = std::min(have_, headBytes);
    std::memcpy(slot_.bytes, buffer_, head);
    std::memset(slot_.bytes + head, 0, headBytes + LogReader::kReadAhead - head);
    if (!readable) {
        slot_.got = -1;
        return false;
    }
    if (have_ == 0) {  // the end of the file
        slot_.got = 0;
        return false;
    }
    return true;
}

void BlockPieces::Advance(uint32_t stop) {
    std::memmove(buffer_, buffer_ + stop, have_ - stop);
    base_ += stop;
    have_ -= stop;
    ReadPiece();
}

void BlockPieces::Finish() {
    while (!whole_) {
        base_ += have_;
        have_ = 0;
        ReadPiece();
    }
    slot_.got = failed_ ? -1 : static_cast<long>(base_ + have_);
}

}  // namespace qx::reports::detail
