// Profile replication between Windows NT servers is done by the NT service of the current server,
// asked through two registry pseudo-objects: 0xC0C0 copies one profile to one recipient (object
// name: the profile name followed by the new-only, confirm and existing-only flags, each "0" or
// "1"; property: the recipient server; segment 254; data: the current time, 4 bytes, seconds
// since 1970), 0xC1C1 (empty names, segment 254) closes a replication that copied anything.
// After each copy request the recipient's service is asked to re-read its profiles (212).
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "profiles/profile_replication.h"

namespace qx::profiles {

inline constexpr uint8_t kNtReplicationSegment = 254;

// "%s%d%d%d": the profile name and the three flags.
std::string NtReplicationObjectName(const std::string& profile, const ReplicationPolicy& policy);

// The copy request; the service's answer (0 copied, else a Windows error number).
uint16_t RequestNtReplication(net::ConsoleContext& context, const std::string& profile,
                              const std::string& recipient, const ReplicationPolicy& policy);
// Request 212 to the recipient's service (the record names the recipient; the current server's
// name is held at it meanwhile and restored).
void RefreshNtRecipient(net::ConsoleContext& context, const std::string& recipient);
// The closing request.
uint16_t EndNtReplication(net::ConsoleContext& context);

}  // namespace qx::profiles
