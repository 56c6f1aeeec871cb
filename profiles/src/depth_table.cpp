#include "profiles/depth_table.h"

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

int DepthSegmentCount(uint16_t maximum) {
    const int counted = std::min(maximum, kDepthMaximumCounted);
    // Rounds up: one entry more than a full segment holds needs a second segment, and a maximum of
    // 0 needs none.
    return (counted + kDepthEntriesPerSegment - 1) / kDepthEntriesPerSegment;
}

int DepthEntriesCounted(uint16_t maximum, int number) {
    const int counted = std::min(maximum, kDepthMaximumCounted);
    const int before = (number - 1) * kDepthEntriesPerSegment;
    if (number < 1 || before >= counted) return 0;
    // The last segment may count only in part: with a maximum one above a full segment, segment 1
    // counts in full, segment 2 counts 1 entry and segment 3 none.
    return std::min(kDepthEntriesPerSegment, counted - before);
}

void SizeDepthTable(net::ConsoleContext& c, const std::string& name, uint16_t maximum) {
    const int count = DepthSegmentCount(maximum);
    net::Segment first;
    if (ReadProfileSegment(c, name, kDepthProperty, 1, &first) != 0)
        CreateProfileProperty(c, name, kDepthProperty);
    const net::Segment zero{};
    net::Segment scratch;
    for (int i = 1; i <= count; ++i) {
        const auto number = static_cast<uint8_t>(i);
        if (ReadProfileSegment(c, name, kDepthProperty, number, &scratch) != 0)
            WriteProfileSegment(c, name, kDepthProperty, number, zero, net::kMoreSegments);
    }
    if (count > 1) {
        const auto last = static_cast<uint8_t>(count);
        ReadProfileSegment(c, name, kDepthProperty, last, &scratch);  // zeros when it fails
        WriteProfileSegment(c, name, kDepthProperty, last, scratch, net::kLastSegment);
    }
    if (c.state().IsNT)
        WriteProfileSegment(c, name, kDepthProperty, 1, first,
                            count < 2 ? net::kLastSegment : net::kMoreSegments);
}

DepthEntry ReadDepthEntry(const net::Segment& segment, int index) {
    // `index` is not checked and must lie within the segment. PutDepthEntry uses the same offsets,
    // so a layout change has to be made in both.
    const uint8_t* at = segment.data() + index * kDepthEntrySize;
    DepthEntry e;
    e.connection = net::GetLE16(at);
    e.objectId = net::GetLE32(at + 2);
    std::memcpy(e.loginTime.data(), at + 6, e.loginTime.size());
    std::memcpy(e.useBegan.data(), at + 12, e.useBegan.size());
    return e;
}

void PutDepthEntry(net::Segment* segment, int index, const DepthEntry& e) {
    uint8_t* at = segment->data() + index * kDepthEntrySize;
    net::PutLE16(at, e.connection);
    net::PutLE32(at + 2, e.objectId);
    std::memcpy(at + 6, e.loginTime.data(), e.loginTime.size());
    std::memcpy(at + 12, e.useBegan.data(), e.useBegan.size());
}

}  // namespace qx::profiles
