// The request channel to the metering server of the current server. On NetWare the metering
// server is an NLM reached by NetWare request function 200 on the server's connection; on an NT
// server it is a service reached by reading the request pseudo-object (type 0xABCD, empty name
// and property, segment 1) through the object store, the buffer carrying the request record in
// and the reply out:
//
//   0  48  name of the current NT server      48  1  record kind      49  1  0
//   50 ..  kind 2: request code (LE16); kind 4: two marker characters, then parameters;
//          kind 102: request code (LE16) at 50, 80-byte payload at 52-131
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/library_loader.h"
#include "net/object_store.h"
#include "state/app_state.h"
#include "ui/message_box.h"

namespace qx::net {

// Request codes of the metering server.
enum NlmCode : uint16_t {
    kNlmCheckOut = 50,
    kNlmCheckIn = 51,
    kNlmConnectionsInUse = 84,  // NT only
    kNlmReadDomainList = 135,
    kNlmReadSettings = 208,
    kNlmPresence = 209,
    kNlmRefreshProfiles = 212,
    kNlmLicenseManagerCheck = 225,
    kNlmProxySubmit = 226,
    kNlmProxyPoll = 227,
    kNlmReadNotifyList = 239,
    kNlmVersion = 241,
};

// Request forms on NetWare.
inline constexpr std::size_t kShortRequestSize = 3;  // code, 0xDA, 0x9A
inline constexpr std::size_t kShortReplySize = 256;
inline constexpr std::size_t kPayloadRequestSize = 425;  // code, 0, payload[420], 0, 0, 0
inline constexpr std::size_t kPayloadSize = 420;
inline constexpr std::size_t kPayloadReplySize = 10;

// The NT request record. The buffer is larger than the 132 bytes a kind-102 record uses, so the
// NT services library may read all of it.
inline constexpr std::size_t kNtRecordSize = 256;
inline constexpr std::size_t kNtPayloadSize = 80;
inline constexpr uint8_t kNtKindShort = 2;
inline constexpr uint8_t kNtKindQuery = 4;
inline constexpr uint8_t kNtKindPayload = 102;
using NtRecord = std::array<uint8_t, kNtRecordSize>;

// NtServiceProbe answers.
inline constexpr int kProbeReadFailed = 242;
inline constexpr int kProbeNotAnswering = 255;

class NlmChannel {
public:
    NlmChannel(state::AppState& state, const ServiceLibraries& libraries, ObjectStore& store,
               ui::MessageBoxes& boxes);

    // A short request to the metering server of `conn` (on NT servers the current server).
    // 225 answers 1 when accepted, else 0; 241 shows the version and answers 0 (NetWare) or the
    // code (NT); 84 answers the number of in-use connections or -1; any other code answers the
    // completion code (0 = accepted).
    int NlmRequest(uint16_t conn, uint16_t code);
    // A payload request (payload zero-padded; at most 420 bytes on NetWare, 80 on NT).
    uint16_t NlmPayloadRequest(uint16_t conn, uint16_t code, const uint8_t* payload,
                               std::size_t length);
    // The "\\\\" probe of the NT service: 242 read failed, 255 the service did not answer
    // (reply byte 0 not 0), else 1 when reply byte 1 is 1, otherwise 0.
    int NtServiceProbe();
    // Request 209 to the metering service of the NT server `server`, whichever server is
    // current: the completion code, 0 when the service answers. The record names the server and
    // is read straight from the NT services library, without the store's reconnection and
    // retry, so a ping opens no registry connection and shows no message.
    uint16_t NtPresence(const std::string& server);
    // A short request to the metering service of the NT server `server` in the same way (the
    // refresh request 212 to a replication's recipients).
    uint16_t NtShortRequestTo(const std::string& server, uint16_t code);

    // A request record of `kind` for the current NT server (name and kind filled in).
    NtRecord MakeNtRecord(uint8_t kind) const;
    // Reads `record` through the request pseudo-object; the reply replaces it.
    uint16_t ReadNtRecord(NtRecord& record);

private:
    int NetWareRequest(uint16_t conn, uint16_t code);
    int NtRequest(uint16_t code);
    void ShowVersion(const std::string& text);

    state::AppState& state_;
    const ServiceLibraries& libraries_;
    ObjectStore& store_;
    ui::MessageBoxes& boxes_;
};

}  // namespace qx::net
