/*
 * Carries out a directory change through the metering NLM for a user without the rights to make
 * it. The fields are checked for length, packed into one fixed-layout record and submitted; the
 * same record is then sent as a poll until the NLM reports a final code. The caller waits all this
 * time, with WaitTicks keeping the system running between polls.
 */
#include "net/bindery_proxy.h"

#include <cstring>

#include "net/byte_order.h"
#include "net/console_wait.h"
#include "net/directory_types.h"
#include "qxclock.h"

namespace qx::net {
namespace {

// Offsets of the request's fields.
constexpr std::size_t kCodeAt = 0, kMarkerAt = 1, kOperationAt = 2, kName1At = 4, kName2At = 52,
                      kName3At = 100, kType1At = 148, kType2At = 150, kSegmentAt = 152,
                      kMoreAt = 154, kFlagsAt = 155, kSecurityAt = 156, kData1At = 157,
                      kData2At = 285, kStampAt = 413;
constexpr uint8_t kProxyMarker = 0x23;

// Binary data wins over text and is copied as a whole segment, so the caller's buffer must hold
// kSegmentSize bytes.
void PutData(uint8_t* at, const uint8_t* data, const char* text) {
    if (data)
        std::memcpy(at, data, kSegmentSize);
    else
        PutTextField(at, kSegmentSize, text);
}

// The store passes types in the client interface's order; the NLM takes the bindery number.
uint16_t BinderyNumber(uint16_t type) { return static_cast<uint16_t>((type >> 8) | (type << 8)); }

// The comparison is strict to leave room for the closing zero; a null text fits.
bool Fits(const char* text, std::size_t field) { return !text || std::strlen(text) < field; }

// A name or text longer than its field would reach the NLM cut, naming another object.
bool FieldsFit(const ProxyFields& f) {
    return Fits(f.name1, kObjectNameField) && Fits(f.name2, kObjectNameField) &&
           Fits(f.name3, kObjectNameField) && Fits(f.text1, kSegmentSize) &&
           Fits(f.text2, kSegmentSize);
}

// The reply's content is dropped; the NLM's answer is the return code alone.
uint16_t Exchange(const NetWareEntries& nw, uint16_t conn, ProxyRequest& request) {
    std::array<uint8_t, kProxyReplySize> reply{};
    NWFragment requestFragment{request.data(), static_cast<uint16_t>(request.size())};
    NWFragment replyFragment{reply.data(), static_cast<uint16_t>(reply.size())};
    return nw.NW_Request(conn, NW_METERING_FUNCTION, 1, &requestFragment, 1, &replyFragment);
}

}  // namespace

ProxyRequest BuildProxyRequest(const ProxyFields& f, uint32_t stamp) {
    // Starting from zeros keeps unused fields and padding defined.
    ProxyRequest r{};
    r[kCodeAt] = kProxySubmit;
    r[kMarkerAt] = kProxyMarker;
    PutLE16(&r[kOperationAt], static_cast<uint16_t>(f.operation));
    PutTextField(&r[kName1At], kObjectNameField, f.name1);
    PutTextField(&r[kName2At], kObjectNameField, f.name2);
    PutTextField(&r[kName3At], kObjectNameField, f.name3);
    // Type 0x0400 turns into 0x0004 here and is stored low byte first, as 04 00.
    PutLE16(&r[kType1At], BinderyNumber(f.type1));
    PutLE16(&r[kType2At], BinderyNumber(f.type2));
    PutLE16(&r[kSegmentAt], f.segment);
    r[kMoreAt] = f.more;
    r[kFlagsAt] = f.flags;
    r[kSecurityAt] = f.security;
    PutData(&r[kData1At], f.data1, f.text1);
    PutData(&r[kData2At], f.data2, f.text2);
    PutLE32(&r[kStampAt], stamp);
    return r;
}

// Returns kProxyFieldTooLong before anything is sent, otherwise the first poll code that asks
// neither to wait nor to resubmit. There is no limit on the number of rounds.
uint16_t RunProxyExchange(const NetWareEntries& nw, uint16_t conn, const ProxyFields& fields,
                          bool runningUnderOS2, WindowHooks& hooks) {
    if (!FieldsFit(fields)) return kProxyFieldTooLong;
    ProxyRequest request =
        BuildProxyRequest(fields, static_cast<uint32_t>(QxClock_Now()));  // one stamp
    for (;;) {
        // The last poll left kProxyPoll in the record, so a resubmission must set the code again;
        // the stamp stays the same.
        request[kCodeAt] = kProxySubmit;
        Exchange(nw, conn, request);  // the submission's own code is not examined
        uint16_t code;
        do {
            WaitTicks(kProxyPollIntervalMs, runningUnderOS2, nw, hooks);
            request[kCodeAt] = kProxyPoll;
            code = Exchange(nw, conn, request);
        } while (code == kNlmStillWorking);
        if (code != kNlmResubmit) return code;
    }
}

}  // namespace qx::net
