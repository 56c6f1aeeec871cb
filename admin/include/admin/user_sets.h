// The user lists of the administration object: LOAD_LOCAL, NOTIFY_USERS, EXCLUDE_METER and
// LP_MGRS, set properties whose segments hold 32 object IDs of 4 bytes (0: an empty slot). A
// list is replaced whole: the property is deleted and, when users remain, created again and
// filled member by member (type user).
#pragma once

#include <string>
#include <vector>

#include "net/console_context.h"

namespace qx::admin {

inline constexpr int kIdsPerSegment = 32;

// How the console creates each list: flags (set; the NT library's item flag on NT servers
// except for LOAD_LOCAL) and security.
struct UserSetKind {
    const char* property;
    bool itemOnNt;
    uint8_t security;
};
inline constexpr UserSetKind kLoadLocalSet{"LOAD_LOCAL", false, 0x33};
inline constexpr UserSetKind kNotifyUsersSet{"NOTIFY_USERS", true, 0x31};
inline constexpr UserSetKind kExcludeMeterSet{"EXCLUDE_METER", true, 0x31};
inline constexpr UserSetKind kLicenseManagersSet{"LP_MGRS", true, 0x33};

uint8_t CreationFlags(const state::AppState& state, const UserSetKind& kind);

// The names of the members, segment after segment until a read fails (the more-segments flag
// is not consulted), in stored order; IDs whose name cannot be found are left out.
std::vector<std::string> ReadUserSet(net::ConsoleContext& context, const char* property);

// Deletes the property and, when `names` is not empty, creates it and adds every name as a
// user. Results are not examined: a name that cannot be added is missing from the set.
void SaveUserSet(net::ConsoleContext& context, const UserSetKind& kind,
                 const std::vector<std::string>& names);

// Whether `name` (a user) is a member of `property` of the administration object.
bool IsInUserSet(net::ConsoleContext& context, const char* property, const std::string& name);

}  // namespace qx::admin
