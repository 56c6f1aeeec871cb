#include "profiles/profile_segments.h"

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"

namespace qx::profiles {

namespace {
constexpr uint16_t kType = net::kTypeLicenseProfile;
constexpr int kLastSegmentNumber = 255;
}  // namespace

uint16_t ReadProfileSegment(net::ConsoleContext& c, const std::string& name, const char* property,
                            uint8_t number, net::Segment* segment, uint8_t* more, uint8_t* flags) {
    segment->fill(0);
    return c.store().ReadPropertyValue(c.state().CurrentConnection, name.c_str(), kType, property,
                                       number, segment->data(), more, flags);
}

uint16_t WriteProfileSegment(net::ConsoleContext& c, const std::string& name, const char* property,
                             uint8_t number, const net::Segment& segment, uint8_t more) {
    return c.store().WritePropertyValue(c.state().CurrentConnection, name.c_str(), kType, property,
                                        number, segment.data(), more);
}

uint16_t CreateProfileProperty(net::ConsoleContext& c, const std::string& name,
                               const char* property, uint8_t flags, uint8_t security) {
    return c.store().CreateProperty(c.state().CurrentConnection, name.c_str(), kType, property,
                                    flags, security);
}

void CreateAndWriteSegment(net::ConsoleContext& c, const std::string& name, const char* property,
                           const net::Segment& segment) {
    CreateProfileProperty(c, name, property);
    WriteProfileSegment(c, name, property, 1, segment, net::kLastSegment);
}

std::vector<StoredSegment> ReadAllProfileSegments(net::ConsoleContext& c, const std::string& name,
                                                  const char* property, uint16_t* code) {
    std::vector<StoredSegment> segments;
    uint16_t last = 0;
    for (int number = 1; number <= kLastSegmentNumber; ++number) {
        StoredSegment s;
        last =
            ReadProfileSegment(c, name, property, static_cast<uint8_t>(number), &s.data, &s.more);
        if (last != 0) break;
        segments.push_back(s);
    }
    if (code) *code = last;
    return segments;
}

void PutProfileBytes(net::ConsoleContext& c, const std::string& name, const char* property,
                     std::size_t offset, const uint8_t* bytes, std::size_t length) {
    if (offset >= net::kSegmentSize) return;
    length = std::min(length, net::kSegmentSize - offset);
    net::Segment segment;
    uint8_t more = net::kLastSegment;
    if (ReadProfileSegment(c, name, property, 1, &segment, &more) != 0) {
        CreateProfileProperty(c, name, property);
        segment.fill(0);
        more = net::kLastSegment;
    }
    std::memcpy(segment.data() + offset, bytes, length);
    WriteProfileSegment(c, name, property, 1, segment, more);
}

// The caller keeps offset plus width within the segment.
std::string SegmentText(const net::Segment& segment, std::size_t offset, std::size_t width) {
    const uint8_t* at = segment.data() + offset;
    return std::string(reinterpret_cast<const char*>(at), net::TextFieldEnd(at, width));
}

}  // namespace qx::profiles
