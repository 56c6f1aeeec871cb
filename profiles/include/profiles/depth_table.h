// DEPTH, the active-use table of a license profile: the console sizes it to the maximum
// concurrent users, the metering server fills it. Each segment holds 8 entries of 16 bytes; a
// maximum m (at most 1000 count) needs ceil(m / 8) segments, of which the last counts only
// m - 8(n - 1) entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::profiles {

inline constexpr uint16_t kDepthMaximumCounted = 1000;  // a global 65000 still uses 125 segments
inline constexpr int kDepthEntriesPerSegment = 8;
inline constexpr int kDepthEntrySize = 16;

// ceil(min(maximum, 1000) / 8).
int DepthSegmentCount(uint16_t maximum);
// How many entries of segment `number` (1…) count for `maximum`; 0 past the last segment.
int DepthEntriesCounted(uint16_t maximum, int number);

// Sizes DEPTH for `maximum`: segments that cannot be read are written as zeros (flagged 0xFF),
// the last one is rewritten flagged 0; segments that exist keep their entries, segments past the
// last are left in place. On NT servers segment 1 as it was read is written back last, flagged 0
// for a one-segment table, else 0xFF.
void SizeDepthTable(net::ConsoleContext& context, const std::string& name, uint16_t maximum);

// One active use (bytes 16i … 16i+15 of a DEPTH segment).
struct DepthEntry {
    uint16_t connection = 0;             // 0 or >= 0x8000: free entry
    uint32_t objectId = 0;               // the user (bindery object ID, or NDS entry ID)
    std::array<uint8_t, 6> loginTime{};  // month, day, hour, minute, second, day of week
    std::array<uint8_t, 4> useBegan{};   // month, day, hour, minute
    bool Free() const { return connection == 0 || connection >= 0x8000; }
};

DepthEntry ReadDepthEntry(const net::Segment& segment, int index);
void PutDepthEntry(net::Segment* segment, int index, const DepthEntry& entry);

}  // namespace qx::profiles
