// Replicating a license profile of the current server onto another NetWare server: the object is
// created there (or found there, as the policy allows), then every property of the source is
// created on the recipient with the source's flags and security and its segments are copied with
// the more-segments flags read. When either server keeps its profiles in NDS, IDENTIFICATION and
// QUEUE take the recipient's names (IDENTIFICATION4 / QUEUE4 on an NDS server, the NetWare 3
// names elsewhere) and OPTIONS bytes 80–83, the NDS profile-ID cache, are cleared in the copy,
// since an ID is only good on the server that gave it. A set property (GROUPS) gets the source's
// members added by name, since a server neither lets a set's segments be written nor knows the
// object IDs of another server. Afterwards the recipient's metering server is asked to re-read
// its profiles (request 212).
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::profiles {

// The replication policy: neither flag means every selected server, overwriting what is there.
struct ReplicationPolicy {
    bool newOnly = false;       // only to servers without a profile of that name
    bool existingOnly = false;  // only to servers that have one
    bool confirm = false;       // ask before overwriting a profile of that name
};

// OPTIONS bytes 80–83: the NDS profile-ID cache.
inline constexpr std::size_t kProfileIdCacheOffset = 80;
inline constexpr std::size_t kProfileIdCacheLength = 4;

// The name a source property is written under on the recipient; null for "NULL" (not copied).
const char* ReplicatedPropertyName(const char* sourceProperty, bool sourceIsNds,
                                   bool recipientIsNds);
// Whether the copy of OPTIONS has its profile-ID cache cleared.
inline bool ClearsProfileIdCache(bool sourceIsNds, bool recipientIsNds) {
    return sourceIsNds || recipientIsNds;
}

enum class ReplicationResult { Copied, Skipped };

// Copies `profile` from the current server onto the server of connection `recipient` (named
// `recipientName` in the messages), with the policy's question and skips. Messages are owned by
// `owner`. On an NDS recipient the NDS work is first directed to the NDS_PUSH_SERVER of the
// current administration object, when one is named (text 783 when it does not authenticate).
ReplicationResult ReplicateProfile(net::ConsoleContext& context, const std::string& profile,
                                   uint16_t recipient, const std::string& recipientName,
                                   const ReplicationPolicy& policy, ::qx::ui::WindowId owner);

}  // namespace qx::profiles
