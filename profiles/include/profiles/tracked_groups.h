// The tracked groups of a license profile: GROUPS, a set property of group objects (set flag 2;
// the NT services library takes flag 1 for it), read as segments of 32 object IDs of 4 bytes
// (high byte first, 0 = empty). On NetWare 4 servers each tracked group is also a value of the
// profile's NDS attribute "Member".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/console_context.h"

namespace qx::profiles {

inline constexpr int kGroupIdsPerSegment = 32;
inline constexpr uint8_t kNtSetPropertyFlags = 0x01;
inline constexpr uint16_t kMemberExists = 0x89E9;

// Creates GROUPS as a set property of this server kind.
uint16_t CreateGroupsProperty(net::ConsoleContext& context, const std::string& name);
// The object IDs of GROUPS segments 1, 2, … (zeros left out); GROUPS is created when its
// segment 1 cannot be read.
std::vector<uint32_t> ReadTrackedGroupIds(net::ConsoleContext& context, const std::string& name);
// The names of those IDs (GetObjectName), those that have one.
std::vector<std::string> ReadTrackedGroupNames(net::ConsoleContext& context,
                                               const std::string& name);

// AddObjectToSet of the group (group type) to GROUPS; on NetWare 4 servers "Member" is created
// and the group added to it too. 0 and 0x89E9 (already a member) count a profile change;
// answers the GROUPS code.
uint16_t AddTrackedGroup(net::ConsoleContext& context, const std::string& name,
                         const std::string& group);
// DeleteObjectFromSet of the group; on NetWare 4 servers also "." + the group from "Member".
// Success counts a change; answers the GROUPS code.
uint16_t RemoveTrackedGroup(net::ConsoleContext& context, const std::string& name,
                            const std::string& group);

}  // namespace qx::profiles
