// Object types, property names and completion codes of the console's object store.
//
// Object types are passed in the byte order of the NetWare client interface: the bindery type
// number with its two bytes swapped (user 1 is 0x0100, the license profile 0x0C29 is 0x290C).
#pragma once

#include <array>
#include <cstdint>

namespace qx::net {

// Object types as passed to the store (bindery number in the comment).
inline constexpr uint16_t kTypeUser = 0x0100;                 // 1
inline constexpr uint16_t kTypeGroup = 0x0200;                // 2
inline constexpr uint16_t kTypeFileServer = 0x0400;           // 4
inline constexpr uint16_t kTypeNtShares = 0x0808;             // pseudo-object "Shares"
inline constexpr uint16_t kTypeAdminObject = 0x2096;          // 0x9620 QUORUMIX_ADMIN
inline constexpr uint16_t kTypeLicenseProfile = 0x290C;       // 0x0C29
inline constexpr uint16_t kTypeMeteringServer = 0x2C0C;       // 0x0C2C advertisement
inline constexpr uint16_t kTypeReportDefinition = 0x310C;     // 0x0C31
inline constexpr uint16_t kTypeMeteringServer2 = 0x330C;      // 0x0C33 advertisement
inline constexpr uint16_t kTypeRegistryNetworkList = 0xABBB;  // NT variant list reads
inline constexpr uint16_t kTypeRegistryDomainServers = 0xABBC;
inline constexpr uint16_t kTypeNtServiceRequest = 0xABCD;  // metering service requests
inline constexpr uint16_t kTypeVolumeQuestions = 0xAFF1;
inline constexpr uint16_t kTypeConnectionQuestions = 0xBCDE;
inline constexpr uint16_t kTypeReplication1 = 0xC0C0;
inline constexpr uint16_t kTypeReplication2 = 0xC1C1;
inline constexpr uint16_t kTypeGlobalQuestions = 0xF1F1;

// Names the store itself looks at.
inline constexpr const char* kNetAddressProperty = "NET_ADDRESS";
inline constexpr const char* kAdminObjectName = "QUORUMIX_ADMIN";

// Completion codes the store produces or interprets.
inline constexpr uint16_t kSuccess = 0;
inline constexpr uint16_t kNotOffered = 255;         // operation the server kind does not offer
inline constexpr uint16_t kNoSuchProperty = 0x89FB;  // also a missing NDS or NT value
inline constexpr uint16_t kObjectExists = 0x89EE;
inline constexpr uint16_t kNlmStillWorking = 0x8950;  // proxy poll: the NLM is still working
inline constexpr uint16_t kNlmResubmit = 0x0051;      // proxy poll: submit the request again
inline constexpr uint16_t kNdsNotNdsServer = 0xAA;    // SwitchNdsContext: not NDS / no context

// Object and property flags and security bytes the console uses.
inline constexpr uint8_t kStaticFlags = 0x00;
inline constexpr uint8_t kSetPropertyFlags = 0x02;
inline constexpr uint8_t kConsoleSecurity = 0x31;  // read: logged-in users, write: supervisor

// Property values move in 128-byte segments numbered from 1.
inline constexpr std::size_t kSegmentSize = 128;
using Segment = std::array<uint8_t, kSegmentSize>;
inline constexpr uint8_t kLastSegment = 0x00;
inline constexpr uint8_t kMoreSegments = 0xFF;

// Field widths of names, including the terminating zero.
inline constexpr std::size_t kObjectNameField = 48;
inline constexpr std::size_t kPropertyNameField = 16;

// The search start of ScanObject and ScanProperty, and the first NDS iteration handle.
inline constexpr uint32_t kScanStart = 0xFFFFFFFFu;

// One object found by ScanObject.
struct ScannedObject {
    char name[kObjectNameField] = {};
    uint16_t type = 0;
    uint8_t hasProperties = 0;
    uint8_t flags = 0;
    uint8_t security = 0;
};

// One property found by ScanProperty.
struct ScannedProperty {
    char name[kPropertyNameField] = {};
    uint8_t flags = 0;
    uint8_t security = 0;
    uint8_t hasValue = 0;
    uint8_t moreProperties = 0;
};

}  // namespace qx::net
