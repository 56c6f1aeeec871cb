#include "profiles/tracked_groups.h"

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

uint16_t CreateGroupsProperty(net::ConsoleContext& c, const std::string& name) {
    return CreateProfileProperty(c, name, kGroupsProperty,
                                 c.state().IsNT ? kNtSetPropertyFlags : net::kSetPropertyFlags);
}

std::vector<uint32_t> ReadTrackedGroupIds(net::ConsoleContext& c, const std::string& name) {
    std::vector<uint32_t> ids;
    const std::vector<StoredSegment> segments = ReadAllProfileSegments(c, name, kGroupsProperty);
    if (segments.empty()) CreateGroupsProperty(c, name);
    for (const StoredSegment& s : segments)
        for (int i = 0; i < kGroupIdsPerSegment; ++i)
            if (const uint32_t id = net::GetBE32(s.data.data() + 4 * i)) ids.push_back(id);
    return ids;
}

std::vector<std::string> ReadTrackedGroupNames(net::ConsoleContext& c, const std::string& name) {
    std::vector<std::string> names;
    for (uint32_t id : ReadTrackedGroupIds(c, name)) {
        char group[net::kObjectNameField] = {};
        uint16_t type = net::kTypeGroup;
        if (c.store().GetObjectName(c.state().CurrentConnection, id, group, &type) == 0 && group[0])
            names.emplace_back(group);
    }
    return names;
}

uint16_t AddTrackedGroup(net::ConsoleContext& c, const std::string& name,
                         const std::string& group) {
    const uint16_t conn = c.state().CurrentConnection;
    const uint16_t code = c.store().AddObjectToSet(conn, name.c_str(), net::kTypeLicenseProfile,
                                                   kGroupsProperty, group.c_str(), net::kTypeGroup);
    if (c.state().IsNDS) {
        CreateProfileProperty(c, name, kMemberAttribute);
        c.store().AddObjectToSet(conn, name.c_str(), net::kTypeLicenseProfile, kMemberAttribute,
                                 group.c_str(), net::kTypeGroup);
    }
    if (code == 0 || code == kMemberExists) CountProfileChange(c);
    return code;
}

uint16_t RemoveTrackedGroup(net::ConsoleContext& c, const std::string& name,
                            const std::string& group) {
    const uint16_t conn = c.state().CurrentConnection;
    const uint16_t code =
        c.store().DeleteObjectFromSet(conn, name.c_str(), net::kTypeLicenseProfile, kGroupsProperty,
                                      group.c_str(), net::kTypeGroup);
    if (c.state().IsNDS)
        c.store().DeleteObjectFromSet(conn, name.c_str(), net::kTypeLicenseProfile,
                                      kMemberAttribute, ("." + group).c_str(), net::kTypeGroup);
    if (code == 0) CountProfileChange(c);
    return code;
}

}  // namespace qx::profiles
