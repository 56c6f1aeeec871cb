#include "profiles/profile_limits.h"

#include "net/byte_order.h"
#include "profiles/depth_table.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

void SetProfileMaximum(net::ConsoleContext& c, const std::string& name, uint16_t maximum) {
    CountProfileChange(c);
    const char* identification = IdentificationProperty(c.state());
    net::Segment segment;
    uint8_t more = net::kLastSegment;
    ReadProfileSegment(c, name, identification, 1, &segment, &more);
    net::PutLE16(segment.data() + kMaximumOffset, maximum);
    WriteProfileSegment(c, name, identification, 1, segment, more);
    SizeDepthTable(c, name, maximum);
}

void SetProfileMinimum(net::ConsoleContext& c, const std::string& name, uint16_t minimum) {
    const char* identification = IdentificationProperty(c.state());
    net::Segment segment;
    uint8_t more = net::kLastSegment;
    if (ReadProfileSegment(c, name, identification, 1, &segment, &more) != 0) return;
    net::PutLE16(segment.data() + kMinimumOffset, minimum);
    WriteProfileSegment(c, name, identification, 1, segment, more);
    CountProfileChange(c);
}

void SetQueueHoldTime(net::ConsoleContext& c, const std::string& name, uint8_t minutes) {
    const char* identification = IdentificationProperty(c.state());
    net::Segment segment;
    uint8_t more = net::kLastSegment;
    ReadProfileSegment(c, name, identification, 1, &segment, &more);
    segment[kQueueHoldOffset] = minutes;
    CountProfileChange(c);
    WriteProfileSegment(c, name, identification, 1, segment, more);
    if (CreateProfileProperty(c, name, QueueProperty(c.state())) == 0)
        WriteProfileSegment(c, name, QueueProperty(c.state()), 1, net::Segment{},
                            net::kLastSegment);
}

}  // namespace qx::profiles
