// The two tables the metering server fills beside DEPTH (depth_table.h): QUEUE(4), the queued
// requests (segment 1 only, 10 entries of 12 bytes), and DEPTH_OUT, the checked-out licenses
// (segments 1, 2, … until a read fails, 5 entries of 24 bytes each). The console creates both
// with one zero segment and only reads them.
#pragma once

#include <array>
#include <cstdint>

#include "net/directory_types.h"

namespace qx::profiles {

inline constexpr int kQueueEntries = 10;
inline constexpr int kQueueEntrySize = 12;
inline constexpr int kCheckedOutEntriesPerSegment = 5;
inline constexpr int kCheckedOutEntrySize = 24;

struct QueueEntry {
    uint16_t connection = 0;             // 0 or >= 0x8000: free entry
    std::array<uint8_t, 5> loginTime{};  // month, day, hour, minute, second
    std::array<uint8_t, 4> queuedAt{};   // month, day, hour, minute
    bool Free() const { return connection == 0 || connection >= 0x8000; }
};

struct CheckedOutEntry {
    uint32_t objectId = 0;  // the user holding the license offline; 0 = free entry
    uint8_t year = 0;       // two digits
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    std::array<uint8_t, 4> network{};  // IPX network number of the workstation
    // IPX node; on NT servers an adapter address, or, when bytes 0 and 1 are 0, an IPv4 address
    // in bytes 2-5.
    std::array<uint8_t, 6> node{};
    bool Free() const { return objectId == 0; }
    bool NodeIsIpv4() const { return node[0] == 0 && node[1] == 0; }
};

QueueEntry ReadQueueEntry(const net::Segment& segment, int index);
CheckedOutEntry ReadCheckedOutEntry(const net::Segment& segment, int index);

}  // namespace qx::profiles
