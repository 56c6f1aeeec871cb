#include "profiles/profile_copy.h"

#include <cstring>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {
namespace {

bool Named(const char* property, const char* name) { return std::strcmp(property, name) == 0; }

// A set's value cannot be written segment by segment (the server refuses to write a set
// property), so its members are added one by one: each object ID of the source's segments
// named with GetObjectName.
void CopySetMembers(net::ConsoleContext& c, const std::string& source, const std::string& target,
                    const char* sourceName, const char* targetName) {
    const uint16_t conn = c.state().CurrentConnection;
    for (const StoredSegment& s : ReadAllProfileSegments(c, source, sourceName)) {
        for (std::size_t at = 0; at + 4 <= s.data.size(); at += 4) {
            const uint32_t id = net::GetBE32(s.data.data() + at);
            if (id == 0) continue;
            char member[net::kObjectNameField] = {};
            uint16_t type = 0;
            if (c.store().GetObjectName(conn, id, member, &type) != 0) continue;
            c.store().AddObjectToSet(conn, target.c_str(), net::kTypeLicenseProfile, targetName,
                                     member, type);
        }
    }
}

void CopyProperty(net::ConsoleContext& c, const std::string& source, const std::string& target,
                  const net::ScannedProperty& property) {
    const char* targetName = CopiedPropertyName(c.state(), property.name);
    if (!targetName) return;
    CreateProfileProperty(c, target, targetName, property.flags, property.security);
    if (property.flags & net::kSetPropertyFlags) {
        CopySetMembers(c, source, target, property.name, targetName);
        return;
    }
    const std::vector<StoredSegment> segments = ReadAllProfileSegments(c, source, property.name);
    for (std::size_t i = 0; i < segments.size(); ++i)
        WriteProfileSegment(c, target, targetName, static_cast<uint8_t>(i + 1), segments[i].data,
                            segments[i].more);
}

}  // namespace

const char* CopiedPropertyName(const state::AppState& state, const char* sourceProperty) {
    if (Named(sourceProperty, kNullProperty)) return nullptr;
    if (!state.IsNDS) return sourceProperty;
    if (Named(sourceProperty, kIdentificationBindery) || Named(sourceProperty, kIdentificationNds))
        return kIdentificationNds;
    if (Named(sourceProperty, kQueueBindery) || Named(sourceProperty, kQueueNds)) return kQueueNds;
    if (Named(sourceProperty, kOptionsProperty)) return nullptr;
    return sourceProperty;
}

uint16_t CopyProfileProperties(net::ConsoleContext& c, const std::string& source,
                               const std::string& target) {
    const uint16_t conn = c.state().CurrentConnection;
    if (c.state().IsNT)
        return c.store().CopyObject(conn, source.c_str(), target.c_str(), net::kTypeLicenseProfile);
    uint32_t sequence = net::kScanStart;
    net::ScannedProperty property;
    while (c.store().ScanProperty(conn, source.c_str(), net::kTypeLicenseProfile, "*", &sequence,
                                  &property) == 0) {
        CopyProperty(c, source, target, property);
        if (!property.moreProperties) break;
    }
    return 0;
}

}  // namespace qx::profiles
