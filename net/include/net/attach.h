// Attaching the workstation to a further NetWare server and authenticating there: the attach
// (an existing attachment counts as success), then NDS authentication on an NDS server or a
// bindery login elsewhere. No messages: callers say what failed in their own words.
#pragma once

#include <cstdint>

#include "net/nds_mapping.h"
#include "net/service_entries.h"

namespace qx::net {

// The failure of NDS authentication, as a code of its own.
inline constexpr uint16_t kNdsAuthenticationFailed = 8191;

struct AttachResult {
    uint16_t code = 0;        // 0 success; the attach's code, 8191, or the login's code
    uint16_t connection = 0;  // the attached connection (also when a later step failed)
    bool attachFailed = false;
};

// Attaches to `server` and logs in as `user` (type user) with `password`; on an NDS server
// authenticates instead, with the name context set to the initial context of the run (and set
// back when the authentication fails). A failed login or authentication is undone (the
// connection freed).
AttachResult AttachAndAuthenticate(const NetWareEntries& nw, NdsMapping& nds, const char* server,
                                   const char* user, const char* password);

}  // namespace qx::net
