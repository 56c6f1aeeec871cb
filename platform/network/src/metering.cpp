#include "metering.h"

#include <cstring>

#include "crypto.h"
#include "metering_checkout.h"
#include "metering_log_file.h"
#include "password.h"
#include "qxclock.h"
#include "qxnw.h"

namespace qx::network {
namespace {

// Request codes of the metering service.
enum RequestCode : uint16_t {
    kOpenProgram = kLicenseOpenProgram,
    kEndUse = kLicenseEndUse,
    kPollRequest = kLicensePollRequest,
    kCheckOut = 50,
    kCheckIn = 51,
    kInUseConnections = 84,
    kRereadDomains = 135,
    kRereadSettings = 208,
    kPresence = 209,
    kRereadProfiles = 212,
    kLicenseManager = 225,
    kProxySubmit = 226,  // 0xE2
    kProxyPoll = 227,    // 0xE3
    kRereadNotify = 239,
    kVersion = 241,
};

// Which requests are served today. Entries without a handler belong to later work (check-out and
// check-in, connection counts) and answer kNotServed.
struct Served {
    uint16_t code;
    bool served;
    const char* what;
};
constexpr Served kDispatch[] = {
    {kOpenProgram, true, "a workstation starts a program: ask for its license"},
    {kEndUse, true, "the program of a license use ended"},
    {kPollRequest, true, "a queued license request asks again"},
    // Check-out and check-in (metering_checkout.cpp); 84 answers on NT servers only.
    {kCheckOut, true, "check a license out"},
    {kCheckIn, true, "check a license in"},
    {kInUseConnections, true, "number of in-use connections"},
    {kRereadDomains, true, "re-read the domain list"},
    {kRereadSettings, true, "re-read the settings"},
    {kPresence, true, "presence"},
    {kRereadProfiles, true, "re-read the license profiles"},
    {kLicenseManager, true, "license-manager check"},
    {kRereadNotify, true, "re-read the notification list"},
    {kVersion, true, "version"},
};

// The pseudo-objects of the service (read with ReadPropertyValue). Later work fills in handlers.
struct PseudoType {
    uint16_t type;
    const char* what;
};
constexpr PseudoType kPseudoObjects[] = {
    {0xAFF1, "volume and directory questions"}, {0xBCDE, "connection and message questions"},
    {0xC0C0, "license-profile replication"},    {0xC1C1, "license-profile replication"},
    {0xF1F1, "global-license questions"},
};

const Served* Find(uint16_t code) {
    for (const auto& s : kDispatch)
        if (s.code == code) return &s;
    return nullptr;
}

// NT record layout.
constexpr size_t kRecordKind = 48;
constexpr size_t kRecordBody = 50;
constexpr uint8_t kKindShort = 2;
constexpr uint8_t kKindMarker = 4;
constexpr uint8_t kKindPayload = 102;

// The administration object and its list of license profile managers.
constexpr uint16_t kAdminObjectType = 0x2096;
constexpr const char* kAdminObjectName = "QUORUMIX_ADMIN";
constexpr const char* kManagerList = "LP_MGRS";

// The bindery access level of SUPERVISOR and its equivalents.
constexpr uint8_t kSupervisorAccess = 0x33;

// Proxy request layout.
constexpr size_t kOpCode = 2, kName1 = 4, kName2 = 52, kName3 = 100, kType1 = 148, kType2 = 150,
                 kSegmentNo = 152, kMoreFlag = 154, kFlags = 155, kSecurity = 156, kData1 = 157,
                 kData2 = 285, kStamp = 413;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A zero-padded text field; at most max characters.
std::string Field(const uint8_t* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

const char* MeteringService::VersionText() {
    return "Quorumix License Server 4.0 (simulated network)";
}

bool MeteringService::IsLicenseManager(const Caller& caller) {
    if (caller.objectId == 0) return false;
    std::string name;
    uint16_t type = 0;
    if (!bindery_.Describe(caller.objectId, &name, &type)) return false;
    return bindery_.IsObjectInSet(Caller::Server(), kAdminObjectName, kAdminObjectType,
                                  kManagerList, name, type) == 0;
}

Code MeteringService::ShortRequest(const Caller& caller, uint16_t code,
                                   std::vector<uint8_t>* reply) {
    const Served* s = Find(code);
    if (!s || !s->served) return kNotServed;
    switch (code) {
        case kLicenseManager: return IsLicenseManager(caller) ? Code(0) : NWCC_NO_SUCH_MEMBER;
        case kInUseConnections: return kNotServed;  // NT servers only (NtRecord)
        case kCheckOut:
        case kCheckIn: return kBadRequest;  // payload requests only
        case kVersion: {
            const char* text = VersionText();
            size_t n = std::min(reply->size() ? reply->size() - 1 : 0, std::strlen(text));
            std::memcpy(reply->data(), text, n);
            return 0;
        }
        case kRereadSettings: {  // the archive rate may have changed: turn the log over if due
            if (caller.objectId == 0) return 0;
            ServerClock clock(bindery_);
            MeterLog(store_, bindery_, clock).TurnOverIfDue(QxClock_Now());
            return 0;
        }
        default:  // presence and the other re-read requests: the service takes note and answers 0
            return 0;
    }
}

Code MeteringService::PayloadRequest(const Caller& caller, const RequestingStation& station,
                                     uint16_t code, const uint8_t* payload, size_t size,
                                     std::vector<uint8_t>* reply) {
    const Served* s = Find(code);
    if (!s || !s->served) return kNotServed;
    if (code == kCheckOut || code == kCheckIn) return CheckOutRequest(caller, code, payload, size);
    if (reply->size() < kLicenseReplySize) return kBadRequest;
    LicenseUses uses(store_);
    switch (code) {
        case kOpenProgram:
            return uses.OpenProgram(
                caller, station, Field(payload, std::min<size_t>(size, kLicenseMaxProgramPath + 1)),
                reply);
        case kEndUse: return uses.EndUse(caller, station, Le32(payload), reply);
        case kPollRequest: return uses.PollRequest(caller, station, Le32(payload), reply);
        default: return kNotServed;
    }
}

void MeteringService::StationEnds(uint16_t station) {
    if (!store_.description.meteringLoaded) return;
    LicenseUses(store_).EndStation(station);
}

Code MeteringService::Request(const Caller& caller, const RequestingStation& station,
                              uint16_t function, const std::vector<uint8_t>& request,
                              size_t replySize, std::vector<uint8_t>* reply) {
    reply->assign(replySize, 0);
    if (function != NW_METERING_FUNCTION || !store_.description.meteringLoaded)
        return kServiceNotLoaded;
    std::lock_guard lock(store_.mutex);
    if (request.size() == kProxyRequestSize &&
        (request[0] == kProxySubmit || request[0] == kProxyPoll) && request[1] == 0x23)
        return Proxy(caller, request, reply);
    if (request.size() == kShortRequestSize && request[1] == 0xDA && request[2] == 0x9A)
        return ShortRequest(caller, request[0], reply);
    if (request.size() == kPayloadRequestSize && request[1] == 0)
        return PayloadRequest(caller, station, request[0], request.data() + 2, 420, reply);
    return kBadRequest;
}

Code MeteringService::Proxy(const Caller& caller, const std::vector<uint8_t>& request,
                            std::vector<uint8_t>* reply) {
    // The service lends its rights to logged-in users only.
    if (caller.objectId == 0 && !caller.server) return kProxyNeedsLogin;
    uint32_t stamp = Le32(&request[kStamp]);
    Digest d = Sha256(request.data() + 1, request.size() - 1);
    std::string digest = ToHex(d.data(), d.size());
    Database& db = *store_.db;
    uint32_t now = QxClock_TickCount();
    if (request[0] == kProxySubmit) {
        WriteTransaction tx(db);
        auto st = db.Prepare(
            "INSERT OR IGNORE INTO proxy_requests(stamp, digest, submitted_tick) VALUES(?1, ?2, "
            "?3)");
        st.Bind(1, int64_t(stamp)).Bind(2, digest).Bind(3, int64_t(now)).Run();
        tx.Commit();
        return 0;
    }
    // Poll: busy until the working delay has passed, then perform and forget the request.
    WriteTransaction tx(db);
    auto st =
        db.Prepare("SELECT submitted_tick FROM proxy_requests WHERE stamp = ?1 AND digest = ?2");
    st.Bind(1, int64_t(stamp)).Bind(2, digest);
    if (!st.Step()) return kProxyUnknownStamp;
    uint32_t submitted = uint32_t(st.Int(0));
    if (uint32_t(now - submitted) < store_.description.proxyDelayMs) return kProxyBusy;
    auto del = db.Prepare("DELETE FROM proxy_requests WHERE stamp = ?1 AND digest = ?2");
    del.Bind(1, int64_t(stamp)).Bind(2, digest).Run();
    tx.Commit();
    Code result = PerformProxied(caller, request);
    (*reply)[0] = request[kOpCode];
    (*reply)[1] = request[kOpCode + 1];
    (*reply)[2] = uint8_t(result);
    (*reply)[3] = uint8_t(result >> 8);
    return result;
}

// The metering system's own objects, which the service changes with its own rights for the
// license profile managers: license profiles, the administration object, saved report definitions.
bool MeteringService::IsMeteringObjectType(uint16_t type) {
    return type == 0x290C || type == 0x2096 || type == 0x310C;
}

// Whether a proxied operation touches the list of license profile managers: LP_MGRS of the
// administration object, or the administration object itself as a whole (deleting or renaming it
// takes the list with it, renaming another object to its name makes a new list).
bool MeteringService::TouchesManagerList(uint16_t op, const std::string& name1, uint16_t type1,
                                         const std::string& name2, const std::string& text1) {
    if (type1 != kAdminObjectType) return false;
    auto is = [](const std::string& s, const char* what) { return UpperName(s) == what; };
    switch (op) {
        case 0x20: return is(name1, kAdminObjectName) && is(text1, kManagerList);
        case 0x30:
        case 0x60:
        case 0x65:
        case 0x70: return is(name1, kAdminObjectName) && is(name2, kManagerList);
        case 0x40: return is(name1, kAdminObjectName);
        case 0x80: return is(name1, kAdminObjectName) || is(name2, kAdminObjectName);
        default: return false;
    }
}

// The service lends its rights to the license profile managers (LP_MGRS of the administration
// object) and only for the metering system's own objects; everyone else, and every other object,
// is served with the caller's own rights, exactly as if he had called the bindery himself.
// (Supervisor-equivalent callers need no lending: their own rights pass everything.) Even a
// manager does not raise anybody's standing through the service: LP_MGRS and the object holding
// it change with the caller's own rights (a manager may not make managers), security equivalences
// are granted with the caller's rights (the supervisor's only), and a password changes only with
// the old one unless the caller is a supervisor.
Code MeteringService::PerformProxied(const Caller& caller, const std::vector<uint8_t>& r) {
    std::string name1 = Field(&r[kName1], 48), name2 = Field(&r[kName2], 48),
                name3 = Field(&r[kName3], 48);
    uint16_t type1 = SwapType(Le16(&r[kType1])), type2 = SwapType(Le16(&r[kType2]));
    std::string text1 = Field(&r[kData1], 128), text2 = Field(&r[kData2], 128);
    const uint16_t op = Le16(&r[kOpCode]);
    const Caller service = Caller::Server();
    const bool lend = IsMeteringObjectType(type1) &&
                      !TouchesManagerList(op, name1, type1, name2, text1) &&
                      IsLicenseManager(caller);
    const Caller& actor = lend ? service : caller;
    switch (op) {
        case 0x10: return bindery_.CreateObject(actor, name1, type1, r[kFlags], r[kSecurity]);
        case 0x20:
            return bindery_.CreateProperty(actor, name1, type1, text1, r[kFlags], r[kSecurity]);
        case 0x30: {
            uint16_t segment = Le16(&r[kSegmentNo]);
            if (segment == 0 || segment > 255) return NWCC_NO_SUCH_SEGMENT;
            SegmentData data;
            std::memcpy(data.data(), &r[kData1], kSegmentSize);
            return bindery_.WritePropertyValue(actor, name1, type1, name2, uint8_t(segment), data,
                                               r[kMoreFlag]);
        }
        case 0x40: return bindery_.DeleteObject(actor, name1, type1);
        case 0x50: {
            Code c = bindery_.VerifyObjectPassword(actor, name1, type1, text1);
            return c == Bindery::kNoPassword ? Code(0) : c;
        }
        case 0x55: {
            if (bindery_.AccessLevel(caller) != kSupervisorAccess) {
                Code c = bindery_.VerifyObjectPassword(actor, name1, type1, text1);
                if (c != 0 && c != Bindery::kNoPassword) return c;
            }
            return bindery_.ChangeObjectPassword(actor, name1, type1, text1, text2);
        }
        case 0x60: {
            const Caller& grantor = UpperName(name2) == "SECURITY_EQUALS" ? caller : actor;
            return bindery_.AddObjectToSet(grantor, name1, type1, name2, name3, type2);
        }
        case 0x65: return bindery_.DeleteObjectFromSet(actor, name1, type1, name2, name3, type2);
        case 0x70: return bindery_.DeleteProperty(actor, name1, type1, name2);
        case 0x80: return bindery_.RenameObject(actor, name1, name2, type1);
        default: return NWCC_FAILURE;
    }
}

bool MeteringService::IsPseudoObjectType(uint16_t type) {
    for (const auto& p : kPseudoObjects)
        if (p.type == type) return true;
    return false;
}

bool MeteringService::PseudoObject(const Caller&, uint16_t type, bool nt, SegmentData*,
                                   Code* code) {
    if (!IsPseudoObjectType(type)) return false;
    if (!store_.description.meteringLoaded)
        *code = nt ? kNtServiceNotLoaded : kServiceNotLoaded;
    else
        *code = nt ? kNtNotServed : kNotServed;
    return true;
}

bool MeteringService::Datagram(const std::vector<uint8_t>& packet, std::vector<uint8_t>*) {
    if (!store_.description.meteringLoaded || packet.size() < 30) return false;
    return false;  // global-license requests (request code at data bytes 0-1): later work
}

Code MeteringService::NtRecord(const Caller& caller, SegmentData* record,
                               const RequestingStation* station) {
    if (!store_.description.meteringLoaded) return kNtServiceNotLoaded;
    std::lock_guard lock(store_.mutex);
    SegmentData& rec = *record;
    uint8_t kind = rec[kRecordKind];
    uint16_t code = Le16(&rec[kRecordBody]);
    if (kind == kKindShort && code == kInUseConnections) {
        if (caller.objectId == 0) return 5;  // ERROR_ACCESS_DENIED
        const int inUse = CountNtConnections(*store_.db);
        rec.fill(0);
        rec[0] = uint8_t(inUse);
        rec[1] = uint8_t(inUse >> 8);
        return 0;
    }
    if (kind == kKindShort) {
        std::vector<uint8_t> reply(kSegmentSize, 0);
        Code c = ShortRequest(caller, code, &reply);
        if (c == kNotServed) return kNtNotServed;
        if (c) return c == NWCC_NO_SUCH_MEMBER ? Code(5) : c;
        std::memcpy(rec.data(), reply.data(), kSegmentSize);
        return 0;
    }
    if (kind == kKindMarker) {
        if (rec[kRecordBody] == '\\' && rec[kRecordBody + 1] == '\\') {
            // The service probe: byte 0 = 0 (answering), byte 1 = 0 (the global-license dispatcher
            // is reachable through this service).
            rec.fill(0);
            return 0;
        }
        if (rec[kRecordBody] == '!' && rec[kRecordBody + 1] == '!')
            return NtConnectionQuery(caller, record);
        return kNtNotServed;
    }
    if (kind == kKindPayload) {
        // License requests of NT workstations (metering_nt_uses.cpp); check-out and check-in.
        if (IsNtLicenseRecord(rec)) return NtLicenseRequest(caller, station, code, record);
        return NtPayloadRecord(caller, record);
    }
    return 87;  // ERROR_INVALID_PARAMETER
}

}  // namespace qx::network
