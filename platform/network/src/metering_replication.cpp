#include "metering_replication.h"

#include <mutex>
#include <vector>

#include "database.h"
#include "metering.h"
#include "qxclock.h"
#include "qxnt.h"
#include "qxnw.h"
#include "session.h"

namespace qx::network {
namespace {

constexpr uint16_t kLicenseProfileType = 0x290C;
constexpr uint16_t kAdminObjectType = 0x2096;
constexpr const char* kAdminObjectName = "QUORUMIX_ADMIN";
constexpr const char* kManagerList = "LP_MGRS";
constexpr uint8_t kSupervisorAccess = 0x33;
constexpr uint8_t kSetFlag = 0x02;
constexpr size_t kFlagCount = 3;
constexpr size_t kMaxRequestName = 47;
constexpr size_t kMaxServerName = 47;
// A profile never has more properties or segments than these; the copy stops there at the latest.
constexpr int kMaxProperties = 1000;
constexpr int kMaxSegments = 255;

bool IsFlag(char c) { return c == '0' || c == '1'; }

bool IsLicenseManager(Bindery& b, const Caller& caller) {
    std::string name;
    uint16_t type = 0;
    if (caller.objectId == 0 || !b.Describe(caller.objectId, &name, &type)) return false;
    // The set is read as the server, so the asker needs no rights to the manager list itself; a
    // result of 0 means the asker is in it.
    return b.IsObjectInSet(Caller::Server(), kAdminObjectName, kAdminObjectType, kManagerList, name,
                           type) == 0;
}

// The object IDs of a set's segments (high byte first, 0 a free slot), named on `b`.
std::vector<std::pair<std::string, uint16_t>> SetMembers(Bindery& b, const Caller& actor,
                                                         const std::string& profile,
                                                         const std::string& property) {
    std::vector<std::pair<std::string, uint16_t>> members;
    // The counter is an int on purpose: a uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int segment = 1; segment <= kMaxSegments; ++segment) {
        Segment value;
        if (b.ReadPropertyValue(actor, profile, kLicenseProfileType, property, uint8_t(segment),
                                &value) != 0)
            break;
        // Four bytes make one ID: 00 00 01 2A is object 0x12A. An ID that no longer names an
        // object is dropped.
        for (size_t at = 0; at + 4 <= value.data.size(); at += 4) {
            const uint32_t id = uint32_t(value.data[at]) << 24 |
                                uint32_t(value.data[at + 1]) << 16 |
                                uint32_t(value.data[at + 2]) << 8 | value.data[at + 3];
            std::string name;
            uint16_t type = 0;
            if (id != 0 && b.Describe(id, &name, &type)) members.emplace_back(name, type);
        }
        if (value.more == 0) break;
    }
    return members;
}

// One property: created with the source's flags and security, then its segments with the
// more-segments flags read; a set's members by name (object IDs are the source's own).
Code CopyProperty(Bindery& from, const Caller& sourceActor, Bindery& to,
                  const Caller& recipientActor, const std::string& profile,
                  const PropertyEntry& property) {
    Code created = to.CreateProperty(recipientActor, profile, kLicenseProfileType, property.name,
                                     property.flags, property.security);
    // An existing property is normal when a profile is copied over an earlier one, so its values
    // are still written.
    if (created != 0 && created != NWCC_PROPERTY_EXISTS) return created;
    if (property.flags & kSetFlag) {
        // Members are added and none removed, so those the recipient alone has stay in its set.
        for (const auto& [member, type] : SetMembers(from, sourceActor, profile, property.name)) {
            Code added = to.AddObjectToSet(recipientActor, profile, kLicenseProfileType,
                                           property.name, member, type);
            // A member the recipient does not know, or has already, is no failure of the copy.
            if (added != 0 && added != NWCC_MEMBER_EXISTS && added != NWCC_NO_SUCH_OBJECT)
                return added;
        }
        return 0;
    }
    for (int segment = 1; segment <= kMaxSegments; ++segment) {
        Segment value;
        // A segment that can't be read ends the property without an error; one with no value is
        // thus created empty on the recipient.
        if (from.ReadPropertyValue(sourceActor, profile, kLicenseProfileType, property.name,
                                   uint8_t(segment), &value) != 0)
            return 0;
        if (Code written =
                to.WritePropertyValue(recipientActor, profile, kLicenseProfileType, property.name,
                                      uint8_t(segment), value.data, value.more))
            return written;
        if (value.more == 0) return 0;
    }
    return 0;
}

}  // namespace

Code ParseReplicationRequest(const std::string& objectName, const std::string& property,
                             const SegmentData& data, ProfileReplicationRequest* out) {
    // At least one character must remain for the profile before the three flags, and the limit of
    // 47 includes them, which leaves 44 for the name.
    if (objectName.size() <= kFlagCount || objectName.size() > kMaxRequestName)
        return REG_INVALID_PARAMETER;
    const size_t flagsAt = objectName.size() - kFlagCount;
    for (size_t i = flagsAt; i < objectName.size(); ++i)
        if (!IsFlag(objectName[i])) return REG_INVALID_PARAMETER;
    ProfileReplicationRequest r;
    // EDITOR010 is split into the profile EDITOR and the flags newOnly 0, confirm 1, existingOnly
    // 0.
    r.profile = UpperName(objectName.substr(0, flagsAt));
    // The request must name one profile, so wildcard characters are refused before the name
    // reaches a bindery call.
    if (r.profile.find_first_of("*?") != std::string::npos) return REG_INVALID_PARAMETER;
    r.newOnly = objectName[flagsAt] == '1';
    r.confirm = objectName[flagsAt + 1] == '1';
    r.existingOnly = objectName[flagsAt + 2] == '1';
    // One flag refuses a profile that exists and the other one that does not, so together they
    // would let nothing through.
    if (r.newOnly && r.existingOnly) return REG_INVALID_PARAMETER;
    // The backslashes before a server name are taken off before the length check, so they don't
    // count towards its 47 characters.
    r.recipient = UpperName(property);
    while (!r.recipient.empty() && r.recipient[0] == '\\') r.recipient.erase(0, 1);
    if (r.recipient.empty() || r.recipient.size() > kMaxServerName) return REG_INVALID_PARAMETER;
    r.time = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
             uint32_t(data[3]) << 24;
    *out = std::move(r);
    return 0;
}

// Tells whether the asker may replicate on this server and as whom. A supervisor acts under their
// own identity; a license manager, who may lack the rights to the objects, acts as the server. The
// actor is written on success alone, so a caller must check the result first.
Code ReplicationStanding(ServerStore& store, const Caller& asker, Caller* actor) {
    if (asker.objectId == 0) return REG_ACCESS_DENIED;
    Bindery b(*store.db, Bindery::RegistryStore{});
    if (b.AccessLevel(asker) == kSupervisorAccess) {
        *actor = asker;
        return 0;
    }
    if (IsLicenseManager(b, asker)) {
        *actor = Caller::Server();
        return 0;
    }
    return REG_ACCESS_DENIED;
}

Code CopyProfileToRecipient(ServerStore& source, const Caller& sourceActor, ServerStore& recipient,
                            const Caller& recipientActor,
                            const ProfileReplicationRequest& request) {
    Bindery from(*source.db, Bindery::RegistryStore{});
    Bindery to(*recipient.db, Bindery::RegistryStore{});
    uint32_t id = 0;
    // Looked up before the transaction starts, so a profile the source lacks never touches the
    // recipient.
    if (Code found = from.GetObjectID(sourceActor, request.profile, kLicenseProfileType, &id))
        return ToWindowsCode(found);

    WriteTransaction tx(*recipient.db);
    // A request time of 0 means none was given, and the current time stands in for it.
    const int64_t created = request.time ? int64_t(request.time) : QxClock_Now();
    Code code =
        to.CreateObject(recipientActor, request.profile, kLicenseProfileType, 0, 0x31, created);
    // Creating the object doubles as the test for its existence. With newOnly or confirm set, an
    // existing profile is reported and left unchanged; otherwise the copy goes on into it.
    if (code == NWCC_OBJECT_EXISTS) {
        if (request.newOnly || request.confirm) return REG_OBJECT_EXISTS;
    } else if (code != 0) {
        return ToWindowsCode(code);
    } else if (request.existingOnly) {
        return REG_NOT_FOUND;  // the object just made goes with the transaction
    }

    // All bits set starts the property scan at the beginning; ScanProperty then moves the value on
    // with each call.
    uint32_t sequence = 0xFFFFFFFFu;
    PropertyEntry property;
    for (int i = 0;
         i < kMaxProperties && from.ScanProperty(sourceActor, request.profile, kLicenseProfileType,
                                                 "*", &sequence, &property) == 0;
         ++i) {
        // Returning here skips the commit, so the object and the properties copied before this one
        // are dropped too.
        if (Code copied =
                CopyProperty(from, sourceActor, to, recipientActor, request.profile, property))
            return ToWindowsCode(copied);
        if (!property.moreProperties) break;
    }
    tx.Commit();
    return 0;
}

// The two requests as the workstation's registry calls reach them: checked before anything is
// done — the request's form, the service on the current server, the asker's standing there and,
// for a copy, on the recipient (the workstation's logon there taken up first).
Code WorkstationSession::NtReplication(const std::string& name, uint16_t type,
                                       const std::string& property, uint8_t segment, Segment* io) {
    ServerStore* source = registry_;
    if (!source) return REG_NOT_INITIALISED;
    if (segment != kReplicationSegment) return REG_INVALID_PARAMETER;
    if (!source->description.meteringLoaded) return kNtServiceNotLoaded;
    try {
        Caller sourceActor;
        {
            std::lock_guard lock(source->mutex);
            if (Code standing = ReplicationStanding(*source, NtCaller(source), &sourceActor))
                return standing;
        }
        if (type == kTypeReplicationDone)
            return name.empty() && property.empty() ? Code(0) : Code(REG_INVALID_PARAMETER);
        ProfileReplicationRequest request;
        if (Code parsed = ParseReplicationRequest(name, property, io->data, &request))
            return parsed;
        ServerStore* recipient = engine_->Server(request.recipient);
        if (!recipient || recipient->description.kind != ServerKind::NT)
            return REG_NETPATH_NOT_FOUND;
        if (recipient == source) return REG_INVALID_PARAMETER;
        UseNtTicket(recipient->description.name);
        std::scoped_lock locks(source->mutex, recipient->mutex);
        Caller recipientActor;
        if (Code standing = ReplicationStanding(*recipient, NtCaller(recipient), &recipientActor))
            return standing;
        return CopyProfileToRecipient(*source, sourceActor, *recipient, recipientActor, request);
    } catch (const std::exception&) {
        return 31;  // ERROR_GEN_FAILURE
    }
}

}  // namespace qx::network
