// The metering service of one server, as far as the network answers it today: the short
// requests of NW_Request function 200 (presence, re-reads, version, license-manager check), the
// bindery proxy (0xE2 submit / 0xE3 poll) and the NT request record (pseudo-object 0xABCD).
// Requests that later work will serve stay in the dispatch table and answer kNotServed.
#pragma once

#include <cstdint>
#include <vector>

#include "bindery.h"
#include "metering_uses.h"
#include "server_store.h"

namespace qx::network {

// What a server without the metering service answers to every function-200 request (no request
// handler on the server) and, on NT, to every 0xABCD record (Windows: service does not exist).
inline constexpr Code kServiceNotLoaded = 0x89FF;
inline constexpr Code kNtServiceNotLoaded = 1060;
// A request code the service knows but this edition does not serve yet.
inline constexpr Code kNotServed = 0x89FE;
inline constexpr Code kNtNotServed = 50;  // ERROR_NOT_SUPPORTED
// Malformed request (wrong length or form).
inline constexpr Code kBadRequest = 0x8816;

// Bindery proxy answers.
inline constexpr Code kProxyBusy = 0x8950;
inline constexpr Code kProxyUnknownStamp = 0x0051;
// A proxy request on a connection nobody is logged in on.
inline constexpr Code kProxyNeedsLogin = 0x897D;

inline constexpr size_t kShortRequestSize = 3;
inline constexpr size_t kPayloadRequestSize = 425;
inline constexpr size_t kProxyRequestSize = 420;
inline constexpr size_t kProxyReplySize = 80;

class MeteringService {
public:
    explicit MeteringService(ServerStore& store) : store_(store), bindery_(*store.db) {}

    // NW_Request(function, request) for `caller` (the connection's identity) at `station` (as the
    // server knows the connection).
    Code Request(const Caller& caller, const RequestingStation& station, uint16_t function,
                 const std::vector<uint8_t>& request, size_t replySize,
                 std::vector<uint8_t>* reply);
    // The station logs out, logs in again or ends: its license uses end (metering_uses.h).
    void StationEnds(uint16_t station);
    // The NT request record read through pseudo-object 0xABCD; the reply replaces it. `station`
    // is the workstation's station on this server for the license requests (IsNtLicenseRecord).
    Code NtRecord(const Caller& caller, SegmentData* record,
                  const RequestingStation* station = nullptr);
    // Whether the record is a license request (kind 102, codes 60 / 61 / 62), which needs the
    // station it comes from (metering_nt_uses.cpp).
    static bool IsNtLicenseRecord(const SegmentData& record);

    // The pseudo-objects through which the service answers questions on a ReadPropertyValue
    // (0xAFF1 volumes and directories, 0xBCDE connections and messages, 0xC0C0/0xC1C1 profile
    // replication, 0xF1F1 global licenses). True when `type` is one of them; *code is then the
    // answer (nt: Windows numbers). None is served by this edition: they answer kNotServed.
    bool PseudoObject(const Caller& caller, uint16_t type, bool nt, SegmentData* io, Code* code);
    static bool IsPseudoObjectType(uint16_t type);
    static bool IsMeteringObjectType(uint16_t type);

    // A datagram that reached the service's IPX socket 0xF3F3 (header + data). True with the
    // answer (header + data, destination = the asker) in *reply when the service answers. The
    // global-license requests are served by later work: nothing is answered yet.
    bool Datagram(const std::vector<uint8_t>& packet, std::vector<uint8_t>* reply);

    // The NT send-message question (pseudo-object 0xBCDE, property METER_PATH, the object name
    // the workstation's): bytes 3… the server's name, bytes 39… the text; 0 when sent. The
    // message is kept as from `fromConnection`, the sender's NT connection (0: none).
    Code NtSendMessage(const Caller& caller, uint16_t fromConnection,
                       const std::string& workstation, SegmentData* io);

    static const char* VersionText();

private:
    Code ShortRequest(const Caller& caller, uint16_t code, std::vector<uint8_t>* reply);
    Code PayloadRequest(const Caller& caller, const RequestingStation& station, uint16_t code,
                        const uint8_t* payload, size_t size, std::vector<uint8_t>* reply);
    Code NtLicenseRequest(const Caller& caller, const RequestingStation* station, uint16_t code,
                          SegmentData* record);
    Code Proxy(const Caller& caller, const std::vector<uint8_t>& request,
               std::vector<uint8_t>* reply);
    Code PerformProxied(const Caller& caller, const std::vector<uint8_t>& request);
    bool IsLicenseManager(const Caller& caller);
    // Check-out and check-in (metering_checkout.cpp), the connection count and the NT
    // connection questions (metering_connections.cpp).
    bool MayManageLicenses(const Caller& caller);
    Code CheckOutRequest(const Caller& caller, uint16_t code, const uint8_t* payload, size_t size);
    Code NtConnectionQuery(const Caller& caller, SegmentData* record);
    Code NtPayloadRecord(const Caller& caller, SegmentData* record);
    static bool TouchesManagerList(uint16_t op, const std::string& name1, uint16_t type1,
                                   const std::string& name2, const std::string& text1);

    ServerStore& store_;
    Bindery bindery_;
};

}  // namespace qx::network
