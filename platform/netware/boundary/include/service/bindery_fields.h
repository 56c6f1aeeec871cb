// The bindery's fields at the C boundary, shared by the NW_ bindery entries and the REG_ object
// store entries: the fixed sizes of object, property and password fields, reading them from the
// caller, and filling the caller's optional outputs of a scan and a segment read.
#ifndef QX_SERVICE_BINDERY_FIELDS_H
#define QX_SERVICE_BINDERY_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "network/types.h"
#include "service/boundary.h"

namespace qx::service {

// Field sizes, terminating zero included: object (and server) names, property names; the
// longest password read.
inline constexpr std::size_t kObjectNameField = 48;
inline constexpr std::size_t kPropertyNameField = 16;
inline constexpr std::size_t kPasswordLimit = 127;

inline std::string TakeObjectName(const char* name) { return TakeText(name, kObjectNameField); }
inline std::string TakePropertyName(const char* name) { return TakeText(name, kPropertyNameField); }
inline std::string TakePassword(const char* text) { return TakeText(text, kPasswordLimit); }

// The outputs of a ScanObject entry; every one may be null.
inline void PutObjectEntry(const network::ObjectEntry& found, char* objectName,
                           uint16_t* objectType, uint8_t* hasProperties, uint8_t* objectFlags,
                           uint8_t* objectSecurity) {
    if (objectName) CopyField(objectName, kObjectNameField, found.name);
    PutIfAsked(objectType, found.type);
    PutIfAsked(hasProperties, FlagByte(found.hasProperties));
    PutIfAsked(objectFlags, found.flags);
    PutIfAsked(objectSecurity, found.security);
}

// The outputs of a ScanProperty entry; every one may be null.
inline void PutPropertyEntry(const network::PropertyEntry& found, char* propertyName,
                             uint8_t* propertyFlags, uint8_t* propertySecurity, uint8_t* hasValue,
                             uint8_t* moreProperties) {
    if (propertyName) CopyField(propertyName, kPropertyNameField, found.name);
    PutIfAsked(propertyFlags, found.flags);
    PutIfAsked(propertySecurity, found.security);
    PutIfAsked(hasValue, FlagByte(found.hasValue));
    PutIfAsked(moreProperties, FlagByte(found.moreProperties));
}

// The caller's 128-byte segment buffer, in and out.
inline network::SegmentData TakeSegment(const uint8_t* data) {
    network::SegmentData value;
    std::memcpy(value.data(), data, value.size());
    return value;
}
inline void PutSegment(const network::Segment& value, uint8_t* data, uint8_t* more,
                       uint8_t* flags) {
    std::memcpy(data, value.data.data(), value.data.size());
    *more = value.more;
    *flags = value.flags;
}

}  // namespace qx::service

#endif  // QX_SERVICE_BINDERY_FIELDS_H
