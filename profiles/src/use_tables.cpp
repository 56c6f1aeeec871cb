/*
 * Decodes single entries of the queue and checked-out tables from a raw segment into structs. The
 * index counts from 0 within the segment, and the caller keeps it in range. Multi-byte numbers are
 * stored low byte first.
 */
#include "profiles/use_tables.h"

#include <cstring>

#include "net/byte_order.h"

namespace qx::profiles {

QueueEntry ReadQueueEntry(const net::Segment& segment, int index) {
    const uint8_t* at = segment.data() + index * kQueueEntrySize;
    QueueEntry e;
    e.connection = net::GetLE16(at);
    std::memcpy(e.loginTime.data(), at + 2, e.loginTime.size());
    std::memcpy(e.queuedAt.data(), at + 7, e.queuedAt.size());
    return e;
}

// Bytes 0, 1, 11 and 12 of an entry are not decoded.
CheckedOutEntry ReadCheckedOutEntry(const net::Segment& segment, int index) {
    const uint8_t* at = segment.data() + index * kCheckedOutEntrySize;
    CheckedOutEntry e;
    e.objectId = net::GetLE32(at + 2);
    e.year = at[6];
    e.month = at[7];
    e.day = at[8];
    e.hour = at[9];
    e.minute = at[10];
    std::memcpy(e.network.data(), at + 13, e.network.size());
    std::memcpy(e.node.data(), at + 17, e.node.size());
    return e;
}

}  // namespace qx::profiles
