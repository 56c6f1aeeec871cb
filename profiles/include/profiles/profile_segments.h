// Reading and writing the segments of a license profile's properties on the current server: the
// shared helpers behind every profile operation. Properties the console creates are static items
// with security 0x31 unless the caller says otherwise; segments move 128 bytes at a time,
// numbered from 1, every one but the last written with the more-segments flag 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::profiles {

// One segment as read, with the more-segments flag stored with it.
struct StoredSegment {
    net::Segment data{};
    uint8_t more = net::kLastSegment;
};

// Segment `number` of the property; the segment is zeroed first, so a failed read leaves zeros.
uint16_t ReadProfileSegment(net::ConsoleContext& context, const std::string& name,
                            const char* property, uint8_t number, net::Segment* segment,
                            uint8_t* more = nullptr, uint8_t* flags = nullptr);
uint16_t WriteProfileSegment(net::ConsoleContext& context, const std::string& name,
                             const char* property, uint8_t number, const net::Segment& segment,
                             uint8_t more);
uint16_t CreateProfileProperty(net::ConsoleContext& context, const std::string& name,
                               const char* property, uint8_t flags = net::kStaticFlags,
                               uint8_t security = net::kConsoleSecurity);
// Creates the property and writes `segment` as its only segment.
void CreateAndWriteSegment(net::ConsoleContext& context, const std::string& name,
                           const char* property, const net::Segment& segment);
// Segments 1, 2, … until a read fails (at most 255). `code` receives the failing read's code
// (kNoSuchProperty when the property does not exist).
std::vector<StoredSegment> ReadAllProfileSegments(net::ConsoleContext& context,
                                                  const std::string& name, const char* property,
                                                  uint16_t* code = nullptr);

// PutProfileBytes: reads segment 1 of the property (creating the property when the read
// fails), copies `length` bytes of `bytes` to `offset` and writes the segment back with the
// more-segments flag that was read. offset + length must not pass 128.
void PutProfileBytes(net::ConsoleContext& context, const std::string& name, const char* property,
                     std::size_t offset, const uint8_t* bytes, std::size_t length);

// The text of a zero-terminated field, cut at its first zero.
std::string SegmentText(const net::Segment& segment, std::size_t offset, std::size_t width);

// Every writer of the profile counts its change; the profile editor asks the metering server to
// reload its profiles when the count is not 0 at closing.
inline void CountProfileChange(net::ConsoleContext& context) {
    ++context.state().ProfileChangeCount;
}

}  // namespace qx::profiles
