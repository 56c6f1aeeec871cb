// Bindery entries: objects, properties, segments, sets, passwords and security, each one call
// on the workstation's client with the caller's fixed fields checked, read and filled.
#include <string>

#include "qxnw.h"
#include "service/bindery_fields.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::AllPresent;
using qx::service::CopyField;
using qx::service::kObjectNameField;
using qx::service::PutObjectEntry;
using qx::service::PutPropertyEntry;
using qx::service::PutSegment;
using qx::service::TakeObjectName;
using qx::service::TakePassword;
using qx::service::TakePropertyName;
using qx::service::TakeSegment;
using qx::service::Workstation;

extern "C" {

// Creates an object by handing the converted name and the caller's type, flags and security to the
// client in one call. Flags and security get no range check here, so the client's completion code
// is the caller's answer about them.
QXNW_EXPORT uint16_t NW_CreateObject(uint16_t conn, const char* objectName, uint16_t objectType,
                                     uint8_t objectFlags, uint8_t objectSecurity) {
    // A null name is turned away before the client is touched, because TakeObjectName needs a
    // string to read. An empty string is not null and goes on to the client.
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.CreateObject(conn, TakeObjectName(objectName), objectType, objectFlags,
                              objectSecurity);
    });
}

// Name and type together select the object, so both are forwarded. The client's code comes back
// unchanged, including whatever it reports for an object that does not exist.
QXNW_EXPORT uint16_t NW_DeleteObject(uint16_t conn, const char* objectName, uint16_t objectType) {
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteObject(conn, TakeObjectName(objectName), objectType);
    });
}

// Both names go through the same TakeObjectName conversion and have the same type, so swapping
// them would still compile. Keep the old name first and the new one second.
QXNW_EXPORT uint16_t NW_RenameObject(uint16_t conn, const char* oldName, const char* newName,
                                     uint16_t objectType) {
    if (!AllPresent(oldName, newName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.RenameObject(conn, TakeObjectName(oldName), TakeObjectName(newName), objectType);
    });
}

// Returns one matching object per call. Nothing here remembers a scan between calls, so any
// position has to live in the caller's objectID variable, which is why that pointer goes straight
// to the client.
QXNW_EXPORT uint16_t NW_ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                                   uint32_t* objectID, char* objectName, uint16_t* objectType,
                                   uint8_t* hasProperties, uint8_t* objectFlags,
                                   uint8_t* objectSecurity) {
    // Just the search name and objectID are required. The other outputs are not checked here and
    // reach PutObjectEntry as the caller gave them, null or not, so that helper has to cope with
    // both.
    if (!AllPresent(searchName, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::ObjectEntry found;
        uint16_t code =
            c.ScanObject(conn, TakeObjectName(searchName), searchType, objectID, &found);
        // Leaving early keeps a default-built entry from being copied out. On failure the name,
        // type, flags and security outputs keep their old contents, though objectID was already in
        // the client's hands.
        if (code != NWCC_SUCCESS) return code;
        PutObjectEntry(found, objectName, objectType, hasProperties, objectFlags, objectSecurity);
        return NWCC_SUCCESS;
    });
}

// Looks an object up by ID. The name comes back through a local string, while objectType is
// written by the client directly, so the two outputs follow different paths.
QXNW_EXPORT uint16_t NW_GetObjectName(uint16_t conn, uint32_t objectID, char* objectName,
                                      uint16_t* objectType) {
    if (!AllPresent(objectName, objectType)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        std::string name;
        uint16_t code = c.GetObjectName(conn, objectID, &name, objectType);
        // No buffer length is passed in, so the caller's buffer must hold kObjectNameField bytes.
        // The copy happens on success alone; after a failure the buffer is left as it was, not
        // emptied.
        if (code == NWCC_SUCCESS) CopyField(objectName, kObjectNameField, name);
        return code;
    });
}

// The reverse of NW_GetObjectName: name and type go in, the ID comes out. The client receives the
// caller's objectID pointer itself, so there is no copy step after the call.
QXNW_EXPORT uint16_t NW_GetObjectID(uint16_t conn, const char* objectName, uint16_t objectType,
                                    uint32_t* objectID) {
    if (!AllPresent(objectName, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.GetObjectID(conn, TakeObjectName(objectName), objectType, objectID);
    });
}

// Adds a property to an existing object. The object name and the property name have separate
// converters, TakeObjectName and TakePropertyName, which must not be interchanged.
QXNW_EXPORT uint16_t NW_CreateProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, uint8_t propertyFlags,
                                       uint8_t propertySecurity) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.CreateProperty(conn, TakeObjectName(objectName), objectType,
                                TakePropertyName(propertyName), propertyFlags, propertySecurity);
    });
}

// The property name passes through unaltered apart from TakePropertyName, so any pattern in it is
// for the client to interpret; this function deletes nothing by itself.
QXNW_EXPORT uint16_t NW_DeleteProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteProperty(conn, TakeObjectName(objectName), objectType,
                                TakePropertyName(propertyName));
    });
}

// Property counterpart of NW_ScanObject, one entry per call. The scan position lives in the
// caller's sequence variable, so the caller must pass the same variable again to continue.
QXNW_EXPORT uint16_t NW_ScanProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                     const char* searchPropertyName, uint32_t* sequence,
                                     char* propertyName, uint8_t* propertyFlags,
                                     uint8_t* propertySecurity, uint8_t* hasValue,
                                     uint8_t* moreProperties) {
    // sequence is required because the client works through it. The five result pointers are left
    // out of the check and go to PutPropertyEntry as given.
    if (!AllPresent(objectName, searchPropertyName, sequence)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::PropertyEntry found;
        uint16_t code = c.ScanProperty(conn, TakeObjectName(objectName), objectType,
                                       TakePropertyName(searchPropertyName), sequence, &found);
        // A failing code, such as the one that ends a scan, returns before PutPropertyEntry, so
        // the outputs still hold the previous entry and the caller must test the code before
        // reading them.
        if (code != NWCC_SUCCESS) return code;
        PutPropertyEntry(found, propertyName, propertyFlags, propertySecurity, hasValue,
                         moreProperties);
        return NWCC_SUCCESS;
    });
}

// Reads one 128-byte segment of a property value, chosen by the caller's segment number. A value
// of 300 bytes therefore takes three calls, 128 + 128 + 44, with more telling the caller whether
// to go on.
QXNW_EXPORT uint16_t NW_ReadPropertyValue(uint16_t conn, const char* objectName,
                                          uint16_t objectType, const char* propertyName,
                                          uint8_t segment, uint8_t data[128], uint8_t* more,
                                          uint8_t* flags) {
    // Unlike the scan entries, each output is mandatory here. The [128] in the signature is a
    // plain pointer to the compiler, so the check proves presence and not size; the caller must
    // supply the full 128 bytes.
    if (!AllPresent(objectName, propertyName, data, more, flags)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::Segment value;
        uint16_t code = c.ReadPropertyValue(conn, TakeObjectName(objectName), objectType,
                                            TakePropertyName(propertyName), segment, &value);
        // The segment is read into a local first, so a failed read leaves data, more and flags
        // untouched.
        if (code != NWCC_SUCCESS) return code;
        PutSegment(value, data, more, flags);
        return NWCC_SUCCESS;
    });
}

// Writes one segment. more is an input here, by value, where NW_ReadPropertyValue has it as an
// output: the caller states whether further segments follow.
QXNW_EXPORT uint16_t NW_WritePropertyValue(uint16_t conn, const char* objectName,
                                           uint16_t objectType, const char* propertyName,
                                           uint8_t segment, const uint8_t data[128], uint8_t more) {
    if (!AllPresent(objectName, propertyName, data)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        // TakeSegment gets a bare pointer with no length, so data must point to a whole 128-byte
        // segment even when the last piece of the value is shorter.
        return c.WritePropertyValue(conn, TakeObjectName(objectName), objectType,
                                    TakePropertyName(propertyName), segment, TakeSegment(data),
                                    more);
    });
}

// Two objects are named: the one that owns the set property and the one to be added. Each name is
// paired with its own type, so objectType and memberType must stay beside their names in the call.
QXNW_EXPORT uint16_t NW_AddObjectToSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, const char* memberName,
                                       uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.AddObjectToSet(conn, TakeObjectName(objectName), objectType,
                                TakePropertyName(propertyName), TakeObjectName(memberName),
                                memberType);
    });
}

// Takes the same arguments in the same order as NW_AddObjectToSet, so a caller can undo an
// addition with an identical list.
QXNW_EXPORT uint16_t NW_DeleteObjectFromSet(uint16_t conn, const char* objectName,
                                            uint16_t objectType, const char* propertyName,
                                            const char* memberName, uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteObjectFromSet(conn, TakeObjectName(objectName), objectType,
                                     TakePropertyName(propertyName), TakeObjectName(memberName),
                                     memberType);
    });
}

// There is no output parameter, so the completion code itself carries the answer. Callers must
// compare it with NWCC_SUCCESS and not treat it as a boolean, unlike NW_IsDSServer.
QXNW_EXPORT uint16_t NW_IsObjectInSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                      const char* propertyName, const char* memberName,
                                      uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.IsObjectInSet(conn, TakeObjectName(objectName), objectType,
                               TakePropertyName(propertyName), TakeObjectName(memberName),
                               memberType);
    });
}

// Checks a password without logging in; the verdict is the completion code.
QXNW_EXPORT uint16_t NW_VerifyObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* password) {
    // An object without a password is expressed by an empty string, which passes this check. A
    // null pointer is refused.
    if (!AllPresent(objectName, password)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.VerifyObjectPassword(conn, TakeObjectName(objectName), objectType,
                                      TakePassword(password));
    });
}

// Sends old and new password in a single client call. Both have the same type and converter, so
// their order in the call is all that tells them apart.
QXNW_EXPORT uint16_t NW_ChangeObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* oldPassword,
                                             const char* newPassword) {
    if (!AllPresent(objectName, oldPassword, newPassword)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangeObjectPassword(conn, TakeObjectName(objectName), objectType,
                                      TakePassword(oldPassword), TakePassword(newPassword));
    });
}

// Replaces the security byte of the object itself; properties are handled by
// NW_ChangePropertySecurity. The value is forwarded without a range check.
QXNW_EXPORT uint16_t NW_ChangeObjectSecurity(uint16_t conn, const char* objectName,
                                             uint16_t objectType, uint8_t newSecurity) {
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangeObjectSecurity(conn, TakeObjectName(objectName), objectType, newSecurity);
    });
}

// Needs the property name as well as the object's name and type, since security is held for each
// property separately from the object.
QXNW_EXPORT uint16_t NW_ChangePropertySecurity(uint16_t conn, const char* objectName,
                                               uint16_t objectType, const char* propertyName,
                                               uint8_t newSecurity) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangePropertySecurity(conn, TakeObjectName(objectName), objectType,
                                        TakePropertyName(propertyName), newSecurity);
    });
}

// Names no object: the client reports the access level and object ID for the connection. Both
// pointers are required because the client is given them directly.
QXNW_EXPORT uint16_t NW_GetBinderyAccessLevel(uint16_t conn, uint8_t* accessLevel,
                                              uint32_t* objectID) {
    if (!AllPresent(accessLevel, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.GetBinderyAccessLevel(conn, accessLevel, objectID);
    });
}

}  // extern "C"
