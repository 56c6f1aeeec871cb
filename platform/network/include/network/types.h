// Value types of the network client interface (network/client.h).
//
// Object types are always in the form the NetWare client interface passes them (qxnw.h): the
// bindery type number with its two bytes swapped (user 0x0100, license profile 0x290C).
// Completion codes are the NetWare ones of qxnw.h; registry operations answer Windows error
// numbers (qxnt.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::network {

using Code = uint16_t;    // completion code, 0 success
using ConnId = uint16_t;  // a workstation's connection ID (1…), 0 none

inline constexpr size_t kSegmentSize = 128;
inline constexpr size_t kMaxObjectName = 47;
inline constexpr size_t kMaxPropertyName = 15;

using SegmentData = std::array<uint8_t, kSegmentSize>;

// A set property's segment holds 32 object IDs of four bytes, high byte first; 0 is a free slot.
inline constexpr size_t kIdsPerSegment = kSegmentSize / 4;
inline uint32_t SetMemberAt(const uint8_t* segment, size_t slot) {
    const uint8_t* p = segment + 4 * slot;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
inline void PutSetMemberAt(uint8_t* segment, size_t slot, uint32_t id) {
    uint8_t* p = segment + 4 * slot;
    p[0] = uint8_t(id >> 24);
    p[1] = uint8_t(id >> 16);
    p[2] = uint8_t(id >> 8);
    p[3] = uint8_t(id);
}

enum class ServerKind { NetWare2, NetWare3, NetWare4, NT };

// One volume of a server: volumes/<name>/ in the server's folder.
struct VolumeDescription {
    std::string name;        // "SYS"
    bool macintosh = false;  // supports the Macintosh name space
};

// One server of the network as network.json describes it.
struct ServerDescription {
    std::string name;
    ServerKind kind = ServerKind::NetWare3;
    uint32_t networkNumber = 0;  // IPX network number
    std::array<uint8_t, 6> node{0, 0, 0, 0, 0, 1};
    bool meteringLoaded = true;     // the metering service runs on this server
    uint32_t proxyDelayMs = 300;    // working time of a bindery proxy request
    uint16_t maxConnections = 250;  // licensed connections
    uint16_t regInitAnswer = 0;  // NT: what REG_Init answers (0, 0x6969, 5, 53, 1114, 1210, 22102)
    bool ndsAuthenticated = false;           // NetWare 4: logins count as NDS-authenticated
    std::string treeName;                    // NetWare 4: NDS tree name
    std::string binderyContext;              // NetWare 4: bindery context text
    std::string domain = "WORKGROUP";        // Microsoft-network domain or workgroup (NT)
    std::vector<VolumeDescription> volumes;  // at least SYS
    // NT: share name -> volume path ("SYS:\\QUORUMIX"); empty = one share per volume.
    std::vector<std::pair<std::string, std::string>> shares;
};

struct NetworkDescription {
    std::vector<ServerDescription> servers;
};

// A server as the workstation sees it in listings.
struct ServerSummary {
    std::string name;
    ServerKind kind = ServerKind::NetWare3;
    uint32_t networkNumber = 0;
    std::array<uint8_t, 6> node{};
    bool meteringLoaded = false;
    std::string domain;
};

// Who is logged in at a station (NW_GetConnectionInformation).
struct ConnectionInfo {
    std::string objectName;   // "NOT_LOGGED_IN" before login
    uint16_t objectType = 0;  // swapped form
    uint32_t objectId = 0;
    std::array<uint8_t, 7> loginTime{};  // year-1900, month, day, hour, minute, second, weekday
};

// One connection of a server, for listings ("connections SERVER").
struct StationEntry {
    uint16_t station = 0;
    std::string objectName;  // "NOT_LOGGED_IN" before login
    uint16_t objectType = 0;
    uint32_t objectId = 0;
    int64_t loginTime = 0;  // seconds since 1970, 0 before login
    int64_t processId = 0;  // the workstation process holding it
};

struct FileServerInfo {
    std::string name;
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    uint8_t revision = 0;
    uint16_t maxConnections = 0;
    uint16_t maxConnectionsUsed = 0;
    uint16_t connectionsInUse = 0;
    uint16_t numberOfVolumes = 0;
};

struct ObjectEntry {
    uint32_t id = 0;
    std::string name;
    uint16_t type = 0;  // swapped form
    bool hasProperties = false;
    uint8_t flags = 0;
    uint8_t security = 0;
};

struct PropertyEntry {
    std::string name;
    uint8_t flags = 0;  // bit 0 dynamic, bit 1 set
    uint8_t security = 0;
    bool hasValue = false;
    bool moreProperties = false;
};

struct Segment {
    SegmentData data{};
    uint8_t more = 0;   // 0 last segment, 0xFF more follow (as written)
    uint8_t flags = 0;  // the property's flags
};

// A broadcast message kept for its target station.
struct Broadcast {
    uint16_t fromStation = 0;
    std::string text;
    int64_t time = 0;
};

// A file or directory found by a search (fields of qxnw.h's NWFileEntry).
struct FileEntry {
    std::string name;
    uint8_t attributes =
        0;  // 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20 archive
    uint32_t size = 0;
    uint16_t lastWriteDate = 0;  // DOS date
    uint16_t lastWriteTime = 0;  // DOS time
    uint16_t creationDate = 0;
};

// The context of a running file search (NW_FileSearchInitialize / Continue).
struct SearchContext {
    uint8_t volume = 0;
    uint16_t dirId = 0;
    uint16_t sequence = 0xFFFF;  // 0xFFFF before the first entry
};

// NW_ParsePath: "SERVER/VOL:dir\\sub" or "VOL:dir".
struct ParsedPath {
    std::string server;
    ConnId conn = 0;
    std::string volume;
    std::string dirPath;
};

// The Macintosh view of a file (NWAFPFileInfo).
struct AfpInfo {
    uint32_t entryId = 0;
    uint32_t parentId = 0;
    uint16_t attributes = 0;
    uint32_t dataForkLength = 0;
    uint32_t resourceForkLength = 0;
    std::array<uint8_t, 32> finderInfo{};
    std::string longName;
    std::string shortName;
};

// An IPX address: network, node, socket (socket as a number, not in wire order).
struct IpxAddress {
    uint32_t network = 0;
    std::array<uint8_t, 6> node{};
    uint16_t socket = 0;
};

inline constexpr uint16_t kMeteringSocket = 0xF3F3;
inline constexpr size_t kIpxHeaderSize = 30;

}  // namespace qx::network
