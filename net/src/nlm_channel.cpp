#include "net/nlm_channel.h"

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "strings/string_table.h"

namespace qx::net {
namespace {

constexpr uint8_t kShortMarker1 = 0xDA;
constexpr uint8_t kShortMarker2 = 0x9A;

// Offsets of the NT request record.
constexpr std::size_t kNtServerAt = 0, kNtKindAt = 48, kNtBodyAt = 50, kNtPayloadAt = 52;

// The sizes are narrowed to 16 bits, so a buffer must stay below 65536 bytes.
uint16_t SendFragments(const NetWareEntries& nw, uint16_t conn, uint8_t* request,
                       std::size_t requestSize, uint8_t* reply, std::size_t replySize) {
    NWFragment requestFragment{request, static_cast<uint16_t>(requestSize)};
    NWFragment replyFragment{reply, static_cast<uint16_t>(replySize)};
    return nw.NW_Request(conn, NW_METERING_FUNCTION, 1, &requestFragment, 1, &replyFragment);
}

}  // namespace

NlmChannel::NlmChannel(state::AppState& state, const ServiceLibraries& libraries,
                       ObjectStore& store, ui::MessageBoxes& boxes)
    : state_(state), libraries_(libraries), store_(store), boxes_(boxes) {}

int NlmChannel::NlmRequest(uint16_t conn, uint16_t code) {
    return state_.IsNT ? NtRequest(code) : NetWareRequest(conn, code);
}

// The meaning of the result depends on the code: 1 or 0 for the licence manager check, 0 for the
// version, the raw call result for others.
int NlmChannel::NetWareRequest(uint16_t conn, uint16_t code) {
    // Only the low byte of the code is sent, followed by the two markers.
    uint8_t request[kShortRequestSize] = {static_cast<uint8_t>(code), kShortMarker1, kShortMarker2};
    uint8_t reply[kShortReplySize] = {};
    const uint16_t result =
        SendFragments(libraries_.nw(), conn, request, sizeof request, reply, sizeof reply);
    switch (code) {
        // Turned round on purpose: call result 0 means yes and gives 1.
        case kNlmLicenseManagerCheck: return result == 0 ? 1 : 0;
        case kNlmVersion:
            // TextFieldEnd bounds the text by the reply's size, so a reply without a closing zero
            // is not read past its end.
            if (result == 0)
                ShowVersion(std::string(reinterpret_cast<const char*>(reply),
                                        TextFieldEnd(reply, sizeof reply)));
            else
                ShowVersion(res::LoadText(res::IDS_ERROR_RETRIEVING_NLM_VERSION));
            return 0;
        default: return result;
    }
}

int NlmChannel::NtRequest(uint16_t code) {
    // The record is both request and reply; after the read its first bytes hold the answer.
    NtRecord record = MakeNtRecord(kNtKindShort);
    PutLE16(&record[kNtBodyAt], code);
    const uint16_t result = ReadNtRecord(record);
    if (result != 0) {
        if (code == kNlmVersion) ShowVersion(res::LoadText(res::IDS_ERROR_RETRIEVING_NT_SERVICE));
        // A count of 0 is a valid answer, so failure is reported as -1 for this code.
        return code == kNlmConnectionsInUse ? -1 : result;
    }
    if (code == kNlmVersion)
        ShowVersion(std::string(reinterpret_cast<const char*>(record.data()),
                                TextFieldEnd(record.data(), record.size())));
    // The count is the first two bytes, low byte first: 05 00 gives 5.
    return code == kNlmConnectionsInUse ? GetLE16(record.data()) : 0;
}

// A payload longer than the record's room is cut without notice, and a null one leaves zeros. The
// reply is not handed back, only the call's code.
uint16_t NlmChannel::NlmPayloadRequest(uint16_t conn, uint16_t code, const uint8_t* payload,
                                       std::size_t length) {
    if (state_.IsNT) {
        NtRecord record = MakeNtRecord(kNtKindPayload);
        PutLE16(&record[kNtBodyAt], code);
        if (payload) std::memcpy(&record[kNtPayloadAt], payload, std::min(length, kNtPayloadSize));
        return ReadNtRecord(record);
    }
    uint8_t request[kPayloadRequestSize] = {};
    request[0] = static_cast<uint8_t>(code);
    // The payload starts at byte 2; byte 1 stays zero.
    if (payload) std::memcpy(&request[2], payload, std::min(length, kPayloadSize));
    uint8_t reply[kPayloadReplySize] = {};
    return SendFragments(libraries_.nw(), conn, request, sizeof request, reply, sizeof reply);
}

// Returns 1 or 0 from the second reply byte, or one of two probe codes when the read fails or the
// first reply byte is not zero.
int NlmChannel::NtServiceProbe() {
    NtRecord record = MakeNtRecord(kNtKindQuery);
    record[kNtBodyAt] = '\\';
    record[kNtBodyAt + 1] = '\\';
    if (ReadNtRecord(record) != 0) return kProbeReadFailed;
    if (record[0] != 0) return kProbeNotAnswering;
    return record[1] == 1 ? 1 : 0;
}

uint16_t NlmChannel::NtPresence(const std::string& server) {
    return NtShortRequestTo(server, kNlmPresence);
}

// Builds the record by hand because MakeNtRecord fills in the current server. It also calls the
// library directly, so the store's reconnect and retry do not apply.
uint16_t NlmChannel::NtShortRequestTo(const std::string& server, uint16_t code) {
    NtRecord record{};
    PutTextField(&record[kNtServerAt], kObjectNameField, server.c_str());
    record[kNtKindAt] = kNtKindShort;
    PutLE16(&record[kNtBodyAt], code);
    uint8_t more = 0, flags = 0;
    return libraries_.nt().REG_ReadPropertyValue("", kTypeNtServiceRequest, "", 1, record.data(),
                                                 &more, &flags);
}

NtRecord NlmChannel::MakeNtRecord(uint8_t kind) const {
    NtRecord record{};
    PutTextField(&record[kNtServerAt], kObjectNameField, state_.ServerName.c_str());
    record[kNtKindAt] = kind;
    return record;
}

// Going through the store gives an NT request the reconnect and second attempt of OnRegistry.
uint16_t NlmChannel::ReadNtRecord(NtRecord& record) {
    uint8_t more = 0, flags = 0;
    return store_.ReadPropertyValue(state_.CurrentConnection, "", kTypeNtServiceRequest, "", 1,
                                    record.data(), &more, &flags);
}

void NlmChannel::ShowVersion(const std::string& text) {
    boxes_.Show({.owner = state_.MainWindow,
                 .text = text,
                 .caption = state_.Caption,
                 .icon = ui::MessageIcon::Information});
}

}  // namespace qx::net
