// License-profile replication by the metering service of an NT server: the console on an NT
// server asks the service to copy one of the server's license profiles onto another NT server
// (pseudo-object 0xC0C0) and, after all its requests, closes the replication (0xC1C1). Both are
// REG_ReadPropertyValue calls with segment 254:
//
//   0xC0C0  object name  the profile name followed by three flags, each "0" or "1": new-only
//                        (copy only where the profile is missing), confirm (overwrite nothing
//                        unasked: the service can ask nobody, so it overwrites nothing), existing-
//                        only (copy only over a profile that is there; never both with new-only)
//           property     the recipient NT server
//           data         bytes 0-3: the console's time (seconds since 1970), the new object's
//                        creation time
//   0xC1C1  empty names; nothing is kept between the requests, so it only checks the asker.
//
// Who asks: the workstation's NT logon on the current server, an administrator there (or an
// equivalent) or a license profile manager (LP_MGRS of QUORUMIX_ADMIN); on the recipient its
// logon there, with the same standing. Administrators act with their own rights, a manager's
// changes are made with the service's rights and only on the license profile. Anyone else: 5.
//
// Answers (Windows error numbers): 0 copied; 183 the profile is there and the flags keep it;
// 2 the profile is missing on the source, or on the recipient with existing-only; 5 refused;
// 53 the recipient is no NT server of the network; 87 a malformed request; 1060 no service.
// The copy is one transaction on the recipient: all of it or nothing.
#pragma once

#include <cstdint>
#include <string>

#include "bindery.h"
#include "server_store.h"

namespace qx::network {

inline constexpr uint16_t kTypeReplicateProfile = 0xC0C0;
inline constexpr uint16_t kTypeReplicationDone = 0xC1C1;
inline constexpr uint8_t kReplicationSegment = 254;

struct ProfileReplicationRequest {
    std::string profile;
    bool newOnly = false;
    bool confirm = false;
    bool existingOnly = false;
    std::string recipient;
    uint32_t time = 0;
};

// Reads a 0xC0C0 request: 0, or 87 when it is malformed.
Code ParseReplicationRequest(const std::string& objectName, const std::string& property,
                             const SegmentData& data, ProfileReplicationRequest* out);

// Whether `asker` may have the service replicate on `store`: 0 with the caller the service then
// acts as on the license profile, else 5.
Code ReplicationStanding(ServerStore& store, const Caller& asker, Caller* actor);

// The copy of the request's profile from `source` onto `recipient`, the actors as
// ReplicationStanding gave them. Both stores are locked by the caller.
Code CopyProfileToRecipient(ServerStore& source, const Caller& sourceActor, ServerStore& recipient,
                            const Caller& recipientActor, const ProfileReplicationRequest& request);

}  // namespace qx::network
