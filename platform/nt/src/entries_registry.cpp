// The REG_ object store: the bindery-like entries over the registry of the NT server opened with
// REG_Init, plus the three list-filling reads of the console (types 0xABBB and 0xABBC, NT
// edition only, and the 0x1111 member type of REG_IsObjectInSet).
#include <cstring>
#include <string>

#include "edition.h"
#include "msnet_lists.h"
#include "qxnt.h"
#include "service/bindery_fields.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::AllPresent;
using qx::service::CopyField;
using qx::service::IsListWindow;
using qx::service::kObjectNameField;
using qx::service::PutObjectEntry;
using qx::service::PutPropertyEntry;
using qx::service::PutSegment;
using qx::service::TakeObjectName;
using qx::service::TakePassword;
using qx::service::TakePropertyName;
using qx::service::TakeSegment;
using qx::service::Workstation;

namespace {

constexpr uint16_t kListMembers = 0x1111;  // member type: "add the set's members to this list"
// Type 0xAFF1: the object name is a directory pattern ("\\\\SERVER\\SHARE\\dir\\*.*"), longer
// than an object name may be.
constexpr uint16_t kDirectoryQuery = REG_TYPE_DIRECTORY_QUERY;
// Handed to TakeText in place of the object name rule when REG_ReadPropertyValue gets a directory
// query.
constexpr size_t kDirectoryPatternLimit = 255;
// The console marks the set properties of an NT server with flag 1 (where a bindery has 2).
constexpr uint8_t kNtSetFlag = 0x01;
constexpr uint8_t kStoreSetFlag = 0x02;

// Moves the set mark from bit 0 to bit 1 and keeps the other bits: 0x01 becomes 0x02, 0x21 becomes
// 0x22, and 0x20 stays 0x20 because it carries no mark.
uint8_t StoreFlags(uint8_t ntFlags) {
    return (ntFlags & kNtSetFlag) ? static_cast<uint8_t>((ntFlags & ~kNtSetFlag) | kStoreSetFlag)
                                  : ntFlags;
}

// Type 0xABBB: the workgroups and domains; 0xABBC: the servers of the domain named in data.
uint16_t FillNetworkList(Client& c, const QxListWindow* list, uint16_t type, const uint8_t* data) {
    if (type == REG_TYPE_NETWORK_LIST) return qx::nt::ListDomains(c, list);
    std::string domain(reinterpret_cast<const char*>(data),
                       strnlen(reinterpret_cast<const char*>(data), qx::network::kSegmentSize));
    return qx::nt::ListDomainServers(c, list, domain);
}

// Adds the name of every member of the set property to the list: its segments hold 32 object
// IDs each (high byte first, 0 a free slot), read until a segment cannot be read.
uint16_t FillSetMembers(Client& c, const QxListWindow* list, const std::string& object,
                        uint16_t type, const std::string& property) {
    for (unsigned segment = 1; segment <= 255; ++segment) {
        qx::network::Segment value;
        uint16_t code =
            c.RegReadPropertyValue(object, type, property, static_cast<uint8_t>(segment), &value);
        if (code != REG_OK) return segment == 1 ? code : REG_OK;
        for (size_t i = 0; i < qx::network::kIdsPerSegment; ++i) {
            uint32_t id = qx::network::SetMemberAt(value.data.data(), i);
            if (id == 0) continue;
            std::string name;
            uint16_t memberType = 0;
            if (c.RegGetObjectName(id, &name, &memberType) == REG_OK &&
                !qx::service::AddToList(list, name))
                return qx::nt::kListRefused;
        }
        if (value.more == 0) break;
    }
    return REG_OK;
}

}  // namespace

extern "C" {

QXNT_EXPORT uint16_t REG_CreateObject(const char* objectName, uint16_t objectType,
                                      uint8_t objectFlags, uint8_t objectSecurity,
                                      uint32_t creationTime) {
    // The null check comes before the client is asked for, so a missing argument is answered with
    // 87 even when no server is opened. The other entries below keep this order.
    if (!objectName) return REG_INVALID_PARAMETER;
    // REG_NOT_INITIALISED is the code these entries hand to With, since they act on the server
    // opened by REG_Init. The lambda passes on the code of the Client call unchanged.
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        return c.RegCreateObject(TakeObjectName(objectName), objectType, objectFlags,
                                 objectSecurity, creationTime);
    });
}

QXNT_EXPORT uint16_t REG_DeleteObject(const char* objectName, uint16_t objectType) {
    if (!objectName) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // Name and type together identify the object, so one with the same name under another type
        // is a different object.
        return c.RegDeleteObject(TakeObjectName(objectName), objectType);
    });
}

QXNT_EXPORT uint16_t REG_RenameObject(const char* oldName, const char* newName, uint16_t objectType,
                                      uint16_t copy) {
    if (!AllPresent(oldName, newName)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // The copy value is not checked or interpreted here; choosing between renaming and copying
        // is left to the client call.
        return c.RegRenameObject(TakeObjectName(oldName), TakeObjectName(newName), objectType,
                                 copy);
    });
}

QXNT_EXPORT uint16_t REG_ScanObject(const char* searchName, uint16_t searchType, uint32_t* objectID,
                                    char* objectName, uint16_t* objectType, uint8_t* hasProperties,
                                    uint8_t* objectFlags, uint8_t* objectSecurity) {
    // Only the search name and objectID are checked. The remaining output pointers go to
    // PutObjectEntry as the caller gave them.
    if (!AllPresent(searchName, objectID)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        qx::network::ObjectEntry found;
        // objectID is passed straight to the scan, while the rest of the result arrives in found.
        uint16_t code = c.RegScanObject(TakeObjectName(searchName), searchType, objectID, &found);
        // Any code but 0, the end of the scan (259) among them, returns before the caller's output
        // fields are filled from found.
        if (code != REG_OK) return code;
        PutObjectEntry(found, objectName, objectType, hasProperties, objectFlags, objectSecurity);
        return REG_OK;
    });
}

QXNT_EXPORT uint16_t REG_GetObjectName(uint32_t objectID, char* objectName, uint16_t* objectType) {
    if (!AllPresent(objectName, objectType)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        std::string name;
        // The type is written through the caller's pointer, but the name goes through a local
        // string first. CopyField then gets the size of the name field, which the plain char
        // pointer cannot tell, and a failed lookup leaves the name buffer as it was.
        uint16_t code = c.RegGetObjectName(objectID, &name, objectType);
        if (code == REG_OK) CopyField(objectName, kObjectNameField, name);
        return code;
    });
}

QXNT_EXPORT uint16_t REG_GetObjectID(const char* objectName, uint16_t objectType,
                                     uint32_t* objectID) {
    // Both pointers are needed: the name is read and the ID is written through objectID by the
    // client call.
    if (!AllPresent(objectName, objectID)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        return c.RegGetObjectID(TakeObjectName(objectName), objectType, objectID);
    });
}

// Flag 1 asks for a set property (its values are object IDs, as in a bindery set).
QXNT_EXPORT uint16_t REG_CreateProperty(const char* objectName, uint16_t objectType,
                                        const char* propertyName, uint8_t propertyFlags,
                                        uint8_t propertySecurity) {
    if (!AllPresent(objectName, propertyName)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // Only the property flags are translated to the store's marking; the security byte is
        // passed on as given.
        return c.RegCreateProperty(TakeObjectName(objectName), objectType,
                                   TakePropertyName(propertyName), StoreFlags(propertyFlags),
                                   propertySecurity);
    });
}

QXNT_EXPORT uint16_t REG_DeleteProperty(const char* objectName, uint16_t objectType,
                                        const char* propertyName) {
    if (!AllPresent(objectName, propertyName)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // Names the property alone; the object that holds it is found by its own name and type.
        return c.RegDeleteProperty(TakeObjectName(objectName), objectType,
                                   TakePropertyName(propertyName));
    });
}

QXNT_EXPORT uint16_t REG_ScanProperty(const char* objectName, uint16_t objectType,
                                      const char* searchPropertyName, uint32_t* sequence,
                                      char* propertyName, uint8_t* propertyFlags,
                                      uint8_t* propertySecurity, uint8_t* hasValue,
                                      uint8_t* moreProperties) {
    // The sequence pointer is as necessary as the two names, because the client call receives it
    // directly as the position of the scan. The outputs that follow it are not checked here.
    if (!AllPresent(objectName, searchPropertyName, sequence)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        qx::network::PropertyEntry found;
        uint16_t code = c.RegScanProperty(TakeObjectName(objectName), objectType,
                                          TakePropertyName(searchPropertyName), sequence, &found);
        // Returning early keeps the caller's output fields from being filled from an entry that
        // was not found.
        if (code != REG_OK) return code;
        PutPropertyEntry(found, propertyName, propertyFlags, propertySecurity, hasValue,
                         moreProperties);
        return REG_OK;
    });
}

// For the list types 0xABBB / 0xABBC the object name is the console's list window (NT edition
// only; the other edition refuses them). For the directory query 0xAFF1 (property METER_PATH)
// it is a directory pattern; segment 1 answers the first entry, 2 each next one. For the request
// type 0xABCD the data buffer carries the request record in and the reply out; only its 128 bytes
// travel.
QXNT_EXPORT uint16_t REG_ReadPropertyValue(const char* objectName, uint16_t objectType,
                                           const char* propertyName, uint8_t segment,
                                           uint8_t data[128], uint8_t* more, uint8_t* flags) {
    if (!AllPresent(objectName, propertyName, data, more, flags)) return REG_INVALID_PARAMETER;
    if (objectType == REG_TYPE_NETWORK_LIST || objectType == REG_TYPE_DOMAIN_SERVERS) {
        if (!qx::nt::kNtEdition || !IsListWindow(objectName)) return REG_INVALID_PARAMETER;
        auto* list = reinterpret_cast<const QxListWindow*>(objectName);
        return Workstation().With(REG_NETPATH_NOT_FOUND, [&](Client& c) -> uint16_t {
            uint16_t code = FillNetworkList(c, list, objectType, data);
            *more = 0;
            *flags = 0;
            return code;
        });
    }
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        qx::network::Segment value;
        value.data = TakeSegment(data);
        const std::string name = objectType == kDirectoryQuery
                                     ? qx::service::TakeText(objectName, kDirectoryPatternLimit)
                                     : TakeObjectName(objectName);
        uint16_t code = c.RegReadPropertyValue(name, objectType, TakePropertyName(propertyName),
                                               segment, &value);
        if (code != REG_OK) return code;
        PutSegment(value, data, more, flags);
        return REG_OK;
    });
}

QXNT_EXPORT uint16_t REG_WritePropertyValue(const char* objectName, uint16_t objectType,
                                            const char* propertyName, uint8_t segment,
                                            const uint8_t data[128], uint8_t more) {
    // The 128 in the parameter is not enforced by the compiler, which sees a plain pointer, so the
    // caller must supply a full segment.
    if (!AllPresent(objectName, propertyName, data)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // One call writes one segment. A value of 300 bytes therefore takes three calls, for
        // segments 1, 2 and 3, the last with 44 bytes in use.
        return c.RegWritePropertyValue(TakeObjectName(objectName), objectType,
                                       TakePropertyName(propertyName), segment, TakeSegment(data),
                                       more);
    });
}

QXNT_EXPORT uint16_t REG_AddObjectToSet(const char* objectName, uint16_t objectType,
                                        const char* propertyName, const char* memberName,
                                        uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // The member is an object too, so its name goes through the same TakeObjectName as the
        // set's owner and its own type goes with it.
        return c.RegAddObjectToSet(TakeObjectName(objectName), objectType,
                                   TakePropertyName(propertyName), TakeObjectName(memberName),
                                   memberType);
    });
}

QXNT_EXPORT uint16_t REG_DeleteObjectFromSet(const char* objectName, uint16_t objectType,
                                             const char* propertyName, const char* memberName,
                                             uint16_t memberType) {
    // All three names are required: the owner of the set, the set property and the member to take
    // out.
    if (!AllPresent(objectName, propertyName, memberName)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        return c.RegDeleteObjectFromSet(TakeObjectName(objectName), objectType,
                                        TakePropertyName(propertyName), TakeObjectName(memberName),
                                        memberType);
    });
}

// With member type 0x1111 the member "name" is the console's list window, which receives the
// names of the set's members.
QXNT_EXPORT uint16_t REG_IsObjectInSet(const char* objectName, uint16_t objectType,
                                       const char* propertyName, const char* memberName,
                                       uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return REG_INVALID_PARAMETER;
    // Tested before the ordinary question because memberName is then a window and not text. The
    // value 0x1111 is thereby reserved and cannot be asked about as a real member type.
    if (memberType == kListMembers) {
        if (!IsListWindow(memberName)) return REG_INVALID_PARAMETER;
        auto* list = reinterpret_cast<const QxListWindow*>(memberName);
        return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
            // In this form 0 means that the members were listed, or that there were none; it says
            // nothing about whether one object belongs to the set.
            return FillSetMembers(c, list, TakeObjectName(objectName), objectType,
                                  TakePropertyName(propertyName));
        });
    }
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // The ordinary form adds nothing to any list; the client's code is itself the answer to
        // the question.
        return c.RegIsObjectInSet(TakeObjectName(objectName), objectType,
                                  TakePropertyName(propertyName), TakeObjectName(memberName),
                                  memberType);
    });
}

QXNT_EXPORT uint16_t REG_VerifyObjectPassword(const char* objectName, uint16_t objectType,
                                              const char* password) {
    // A null password is refused with 87 and is not treated as an absent one.
    if (!AllPresent(objectName, password)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        return c.RegVerifyObjectPassword(TakeObjectName(objectName), objectType,
                                         TakePassword(password));
    });
}

QXNT_EXPORT uint16_t REG_ChangeObjectPassword(const char* objectName, uint16_t objectType,
                                              const char* oldPassword, const char* newPassword) {
    if (!AllPresent(objectName, oldPassword, newPassword)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        // The old password travels with the new one in a single call, so this entry needs no
        // separate REG_VerifyObjectPassword first and leaves the comparison to the client.
        return c.RegChangeObjectPassword(TakeObjectName(objectName), objectType,
                                         TakePassword(oldPassword), TakePassword(newPassword));
    });
}

QXNT_EXPORT uint16_t REG_GetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectID) {
    // The client call writes through both pointers directly, without local copies, so neither may
    // be null.
    if (!AllPresent(accessLevel, objectID)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
        return c.RegGetBinderyAccessLevel(accessLevel, objectID);
    });
}

}  // extern "C"
