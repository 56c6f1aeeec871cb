// The metering service's answers about licenses held offline and about connections: who may
// check licenses out and in, requests 50 and 51 in both transports, and on NT servers the
// connection query (0xABCD kind 4 "!!") and the message to a workstation (0xBCDE). Request 84
// (NT connections in use) is answered in the NT record itself.
#include <algorithm>
#include <cstring>

#include "metering.h"
#include "metering_checkout.h"
#include "qxclock.h"
#include "qxnw.h"
#include "session.h"
#include "session_internal.h"  // ProcessAlive, LoginTimeFields

namespace qx::network {
namespace {

constexpr uint8_t kSupervisorAccess = 0x33;
constexpr size_t kCheckOutPayloadSize = 128;

// The NT record: the request code of a payload record at 50, its payload from 52; the connection
// number of a "!!" query at 52.
constexpr size_t kRecordCode = 50, kRecordPayload = 52, kQueryConnection = 52;
// The connection query's answer.
constexpr size_t kAnswerStatus = 0, kAnswerLoginTime = 1, kAnswerWorkstation = 10,
                 kAnswerObjectId = 40;
constexpr size_t kAnswerWorkstationSize = kAnswerObjectId - kAnswerWorkstation;
constexpr uint8_t kConnectionNotInUse = 0xFF;
// The send-message question: the server's name at 3, the text at 39.
constexpr size_t kMessageText = 39;
// A workstation keeps its newest messages only, so that a sender cannot make the server hold an
// unbounded number of them.
constexpr int kMessagesKept = 32;
// Windows error numbers of the NT answers.
constexpr Code kNtAccessDenied = 5, kNtNotFound = 2, kNtInvalidHandle = 6, kNtNotEnoughMemory = 8,
               kNtAlreadyExists = 183, kNtInvalidParameter = 87;

// The check-out answers as the NT service gives them.
Code ToNtAnswer(Code code) {
    switch (code) {
        case 0: return 0;
        case kCheckOutNoRights:
        case 0x897D: return kNtAccessDenied;
        case kCheckOutNoProfile: return kNtNotFound;
        case kCheckOutBadStation: return kNtInvalidHandle;
        case kCheckOutTableFull: return kNtNotEnoughMemory;
        case kCheckOutAlreadyOut: return kNtAlreadyExists;
        case 0x8816: return kNtInvalidParameter;
        default: return 31;  // ERROR_GEN_FAILURE
    }
}

}  // namespace

// Licenses are checked out and in by the supervisor (and his equivalents) and by the license
// profile managers: the same people the console lets edit license profiles.
bool MeteringService::MayManageLicenses(const Caller& caller) {
    if (caller.objectId == 0) return false;
    return bindery_.AccessLevel(caller) == kSupervisorAccess || IsLicenseManager(caller);
}

// The payload as the console sends it: 128 bytes (NetWare carries 420, NT 80; bytes beyond
// what the transport carries are zero).
Code MeteringService::CheckOutRequest(const Caller& caller, uint16_t code, const uint8_t* payload,
                                      size_t size) {
    uint8_t body[kCheckOutPayloadSize] = {};
    std::memcpy(body, payload, std::min(size, kCheckOutPayloadSize));
    CheckOuts checkOuts(store_);
    const bool mayManage = MayManageLicenses(caller);
    return code == 50 ? checkOuts.CheckOut(caller, mayManage, body)
                      : checkOuts.CheckIn(caller, mayManage, body);
}

Code MeteringService::NtPayloadRecord(const Caller& caller, SegmentData* record) {
    const uint16_t code = uint16_t((*record)[kRecordCode] | (*record)[kRecordCode + 1] << 8);
    if (code != 50 && code != 51) return kNtNotServed;
    uint8_t body[kCheckOutPayloadSize] = {};
    std::memcpy(body, record->data() + kRecordPayload, kSegmentSize - kRecordPayload);
    CheckOuts checkOuts(store_);
    const bool mayManage = MayManageLicenses(caller);
    Code answer = code == 50 ? checkOuts.CheckOutNt(caller, mayManage, body)
                             : checkOuts.CheckIn(caller, mayManage, body);
    if (answer == 0) record->fill(0);
    return ToNtAnswer(answer);
}

// Who is on connection n: asked by any user logged on to the server.
Code MeteringService::NtConnectionQuery(const Caller& caller, SegmentData* record) {
    if (caller.objectId == 0) return kNtAccessDenied;
    const uint16_t number =
        uint16_t((*record)[kQueryConnection] | (*record)[kQueryConnection + 1] << 8);
    SegmentData& answer = *record;
    answer.fill(0);
    NtConnection c;
    if (number == 0 || number > kMaxNtConnections || !FindNtConnection(*store_.db, number, &c)) {
        answer[kAnswerStatus] = kConnectionNotInUse;
        return 0;
    }
    std::array<uint8_t, 7> login = session_detail::LoginTimeFields(c.loginTime);
    std::memcpy(&answer[kAnswerLoginTime], login.data(), login.size());
    std::memcpy(&answer[kAnswerWorkstation], c.workstation.data(),
                std::min(c.workstation.size(), kAnswerWorkstationSize - 1));
    for (int i = 0; i < 4; ++i) answer[kAnswerObjectId + i] = uint8_t(c.objectId >> (8 * i));
    return 0;
}

// A message to the NT workstation: sent by those who manage licenses, kept for the
// workstation's connection as the NetWare stations keep theirs, from the sender's connection
// (as a NetWare broadcast is from the sender's station).
Code MeteringService::NtSendMessage(const Caller& caller, uint16_t fromConnection,
                                    const std::string& workstation, SegmentData* io) {
    if (!store_.description.meteringLoaded) return kNtServiceNotLoaded;
    std::lock_guard lock(store_.mutex);
    if (!MayManageLicenses(caller)) return kNtAccessDenied;
    const char* text = reinterpret_cast<const char*>(io->data() + kMessageText);
    const std::string message(text, strnlen(text, kSegmentSize - kMessageText));
    if (message.empty()) return kNtInvalidParameter;
    NtConnection c;
    if (!FindNtWorkstation(*store_.db, workstation, &c)) return kNtNotFound;
    WriteTransaction tx(*store_.db);
    auto st = store_.db->Prepare(
        "INSERT INTO broadcasts(station, from_station, text, time) VALUES(?1, ?2, ?3, ?4)");
    st.Bind(1, int64_t(c.number))
        .Bind(2, int64_t(fromConnection))
        .Bind(3, message)
        .Bind(4, QxClock_Now())
        .Run();
    auto old = store_.db->Prepare(
        "DELETE FROM broadcasts WHERE station = ?1 AND id NOT IN (SELECT id FROM broadcasts WHERE "
        "station = ?1 ORDER BY id DESC LIMIT ?2)");
    old.Bind(1, int64_t(c.number)).Bind(2, int64_t(kMessagesKept)).Run();
    tx.Commit();
    io->fill(0);
    return 0;
}

}  // namespace qx::network
