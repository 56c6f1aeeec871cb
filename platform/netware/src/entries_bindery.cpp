// Bindery entries: objects, properties, segments, sets, passwords and security, each one call
// on the workstation's client with the caller's fixed fields checked, read and filled.
#include <cstring>
#include <string>

#include "qxnw.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::AllPresent;
using qx::service::CopyField;
using qx::service::TakeText;
using qx::service::Workstation;

namespace {

constexpr size_t kObjectField = 48;
constexpr size_t kPropertyField = 16;
constexpr size_t kPasswordLimit = 127;

std::string Object(const char* name) { return TakeText(name, kObjectField); }
std::string Property(const char* name) { return TakeText(name, kPropertyField); }
std::string Password(const char* text) { return TakeText(text, kPasswordLimit); }

template <class T>
void Put(T* out, T value) {
    if (out) *out = value;
}

}  // namespace

extern "C" {

QXNW_EXPORT uint16_t NW_CreateObject(uint16_t conn, const char* objectName, uint16_t objectType,
                                     uint8_t objectFlags, uint8_t objectSecurity) {
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.CreateObject(conn, Object(objectName), objectType, objectFlags, objectSecurity);
    });
}

QXNW_EXPORT uint16_t NW_DeleteObject(uint16_t conn, const char* objectName, uint16_t objectType) {
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteObject(conn, Object(objectName), objectType);
    });
}

QXNW_EXPORT uint16_t NW_RenameObject(uint16_t conn, const char* oldName, const char* newName,
                                     uint16_t objectType) {
    if (!AllPresent(oldName, newName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.RenameObject(conn, Object(oldName), Object(newName), objectType);
    });
}

QXNW_EXPORT uint16_t NW_ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                                   uint32_t* objectID, char* objectName, uint16_t* objectType,
                                   uint8_t* hasProperties, uint8_t* objectFlags,
                                   uint8_t* objectSecurity) {
    if (!AllPresent(searchName, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::ObjectEntry found;
        uint16_t code = c.ScanObject(conn, Object(searchName), searchType, objectID, &found);
        if (code != NWCC_SUCCESS) return code;
        if (objectName) CopyField(objectName, kObjectField, found.name);
        Put(objectType, found.type);
        Put(hasProperties, static_cast<uint8_t>(found.hasProperties ? 0xFF : 0));
        Put(objectFlags, found.flags);
        Put(objectSecurity, found.security);
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t NW_GetObjectName(uint16_t conn, uint32_t objectID, char* objectName,
                                      uint16_t* objectType) {
    if (!AllPresent(objectName, objectType)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        std::string name;
        uint16_t code = c.GetObjectName(conn, objectID, &name, objectType);
        if (code == NWCC_SUCCESS) CopyField(objectName, kObjectField, name);
        return code;
    });
}

QXNW_EXPORT uint16_t NW_GetObjectID(uint16_t conn, const char* objectName, uint16_t objectType,
                                    uint32_t* objectID) {
    if (!AllPresent(objectName, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.GetObjectID(conn, Object(objectName), objectType, objectID);
    });
}

QXNW_EXPORT uint16_t NW_CreateProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, uint8_t propertyFlags,
                                       uint8_t propertySecurity) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.CreateProperty(conn, Object(objectName), objectType, Property(propertyName),
                                propertyFlags, propertySecurity);
    });
}

QXNW_EXPORT uint16_t NW_DeleteProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteProperty(conn, Object(objectName), objectType, Property(propertyName));
    });
}

QXNW_EXPORT uint16_t NW_ScanProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                     const char* searchPropertyName, uint32_t* sequence,
                                     char* propertyName, uint8_t* propertyFlags,
                                     uint8_t* propertySecurity, uint8_t* hasValue,
                                     uint8_t* moreProperties) {
    if (!AllPresent(objectName, searchPropertyName, sequence)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::PropertyEntry found;
        uint16_t code = c.ScanProperty(conn, Object(objectName), objectType,
                                       Property(searchPropertyName), sequence, &found);
        if (code != NWCC_SUCCESS) return code;
        if (propertyName) CopyField(propertyName, kPropertyField, found.name);
        Put(propertyFlags, found.flags);
        Put(propertySecurity, found.security);
        Put(hasValue, static_cast<uint8_t>(found.hasValue ? 0xFF : 0));
        Put(moreProperties, static_cast<uint8_t>(found.moreProperties ? 0xFF : 0));
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t NW_ReadPropertyValue(uint16_t conn, const char* objectName,
                                          uint16_t objectType, const char* propertyName,
                                          uint8_t segment, uint8_t data[128], uint8_t* more,
                                          uint8_t* flags) {
    if (!AllPresent(objectName, propertyName, data, more, flags)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::Segment value;
        uint16_t code = c.ReadPropertyValue(conn, Object(objectName), objectType,
                                            Property(propertyName), segment, &value);
        if (code != NWCC_SUCCESS) return code;
        std::memcpy(data, value.data.data(), value.data.size());
        *more = value.more;
        *flags = value.flags;
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t NW_WritePropertyValue(uint16_t conn, const char* objectName,
                                           uint16_t objectType, const char* propertyName,
                                           uint8_t segment, const uint8_t data[128], uint8_t more) {
    if (!AllPresent(objectName, propertyName, data)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        qx::network::SegmentData value;
        std::memcpy(value.data(), data, value.size());
        return c.WritePropertyValue(conn, Object(objectName), objectType, Property(propertyName),
                                    segment, value, more);
    });
}

QXNW_EXPORT uint16_t NW_AddObjectToSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, const char* memberName,
                                       uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.AddObjectToSet(conn, Object(objectName), objectType, Property(propertyName),
                                Object(memberName), memberType);
    });
}

QXNW_EXPORT uint16_t NW_DeleteObjectFromSet(uint16_t conn, const char* objectName,
                                            uint16_t objectType, const char* propertyName,
                                            const char* memberName, uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.DeleteObjectFromSet(conn, Object(objectName), objectType, Property(propertyName),
                                     Object(memberName), memberType);
    });
}

QXNW_EXPORT uint16_t NW_IsObjectInSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                      const char* propertyName, const char* memberName,
                                      uint16_t memberType) {
    if (!AllPresent(objectName, propertyName, memberName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.IsObjectInSet(conn, Object(objectName), objectType, Property(propertyName),
                               Object(memberName), memberType);
    });
}

QXNW_EXPORT uint16_t NW_VerifyObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* password) {
    if (!AllPresent(objectName, password)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.VerifyObjectPassword(conn, Object(objectName), objectType, Password(password));
    });
}

QXNW_EXPORT uint16_t NW_ChangeObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* oldPassword,
                                             const char* newPassword) {
    if (!AllPresent(objectName, oldPassword, newPassword)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangeObjectPassword(conn, Object(objectName), objectType, Password(oldPassword),
                                      Password(newPassword));
    });
}

QXNW_EXPORT uint16_t NW_ChangeObjectSecurity(uint16_t conn, const char* objectName,
                                             uint16_t objectType, uint8_t newSecurity) {
    if (!objectName) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangeObjectSecurity(conn, Object(objectName), objectType, newSecurity);
    });
}

QXNW_EXPORT uint16_t NW_ChangePropertySecurity(uint16_t conn, const char* objectName,
                                               uint16_t objectType, const char* propertyName,
                                               uint8_t newSecurity) {
    if (!AllPresent(objectName, propertyName)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.ChangePropertySecurity(conn, Object(objectName), objectType,
                                        Property(propertyName), newSecurity);
    });
}

QXNW_EXPORT uint16_t NW_GetBinderyAccessLevel(uint16_t conn, uint8_t* accessLevel,
                                              uint32_t* objectID) {
    if (!AllPresent(accessLevel, objectID)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.GetBinderyAccessLevel(conn, accessLevel, objectID);
    });
}

}  // extern "C"
