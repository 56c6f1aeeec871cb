// Check-out and check-in of the metering service: a license profile manager hands a license to
// the user of a logged-in station for offline use (request 50) and takes it back (request 51).
// The service keeps the licenses held offline in the profile's DEPTH_OUT table, in the layout the
// console reads: segments of five 24-byte entries (user, year, month, day, hour, minute of the
// check-out, the workstation's IPX network high byte first and its node).
//
// The service also remembers the IPX address of every station when it is allocated
// (`RecordStationAddress`): a check-out names another user's station, and its entry carries that
// station's workstation address, as only the server knows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bindery.h"
#include "server_store.h"

namespace qx::network {

// The tables of the stations' workstation addresses and of the workstations' connections to an
// NT server (called with the server's schema).
void CreateConnectionSchemas(Database& db);
// The workstation address of a station just allocated (replaces what its number had before).
void RecordStationAddress(Database& db, uint16_t station, uint32_t network,
                          const std::array<uint8_t, 6>& node);

// Request payload layouts (bytes of the 128-byte payload).
namespace checkout_layout {
constexpr size_t kOutStation = 0, kOutLoginTime = 2, kOutMarker = 10, kOutProfileId = 12,
                 kOutNtWorkstation = 20, kOutNtProfile = 50;
constexpr uint16_t kOutMarkerValue = 1;
constexpr size_t kInUserId = 6, kInMarker = 10, kInProfileId = 12, kInNetwork = 16, kInNode = 21,
                 kInNtProfile = 60;
constexpr uint16_t kInMarkerValue = 4;
// DEPTH_OUT: five entries of 24 bytes a segment.
constexpr int kEntriesPerSegment = 5, kEntrySize = 24;
constexpr size_t kEntryUser = 2, kEntryYear = 6, kEntryNetwork = 13, kEntryNode = 17;
// At most this many DEPTH_OUT segments (1000 licenses offline, as many as a profile may have).
constexpr int kMaxSegments = 200;
}  // namespace checkout_layout

// The answers of the two requests besides 0 (NetWare codes; the NT record maps them).
inline constexpr Code kCheckOutNoRights = 0x89F8;    // the caller may not manage licenses
inline constexpr Code kCheckOutNoProfile = 0x89FC;   // no such license profile / entry
inline constexpr Code kCheckOutBadStation = 0x89FD;  // the station is not (or no longer) that login
inline constexpr Code kCheckOutTableFull = 0x8996;   // DEPTH_OUT holds its 1000 entries
inline constexpr Code kCheckOutAlreadyOut = 0x89EE;  // the user holds this license offline already

// A workstation's connection to an NT server, as the "!!" connection query answers it.
struct NtConnection {
    uint16_t number = 0;
    uint32_t objectId = 0;
    int64_t loginTime = 0;
    std::string workstation;
    std::array<uint8_t, 6> address{};  // 0, 0 and the IPv4 address
};
// NT connections are numbered from 1 to this.
inline constexpr uint16_t kMaxNtConnections = 1000;
// The connection `number` of the NT server when it is in use by a live workstation.
bool FindNtConnection(Database& db, uint16_t number, NtConnection* out);
// The connection of the workstation named `workstation` (case-blind), when in use.
bool FindNtWorkstation(Database& db, const std::string& workstation, NtConnection* out);
// The NT connections in use by live workstations (the ended ones are removed first).
int CountNtConnections(Database& db);

class CheckOuts {
public:
    explicit CheckOuts(ServerStore& store) : store_(store), bindery_(*store.db) {}

    // Request 50; `payload` is 128 bytes. `mayManage`: the caller is a supervisor(-equivalent)
    // or a license profile manager, as the service decided.
    Code CheckOut(const Caller& caller, bool mayManage, const uint8_t* payload);
    // Request 51.
    Code CheckIn(const Caller& caller, bool mayManage, const uint8_t* payload);
    // The same on an NT server: the connection is an NT connection, the profile the one the
    // request names by ID.
    Code CheckOutNt(const Caller& caller, bool mayManage, const uint8_t* payload);

private:
    bool ProfileById(uint32_t id, std::string* name);
    Code AddEntry(const std::string& profile, uint32_t user, uint32_t network,
                  const std::array<uint8_t, 6>& node);
    bool StationOf(uint16_t station, const uint8_t* loginTime, uint32_t* objectId,
                   uint32_t* network, std::array<uint8_t, 6>* node);

    ServerStore& store_;
    Bindery bindery_;
};

}  // namespace qx::network
