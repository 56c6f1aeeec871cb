#include "profiles/nt_replication.h"

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "qxclock.h"

namespace qx::profiles {
namespace {

char Flag(bool on) { return on ? '1' : '0'; }

}  // namespace

std::string NtReplicationObjectName(const std::string& profile, const ReplicationPolicy& policy) {
    // The order of the digits matters: newOnly, confirm, existingOnly. Profile EDITOR with newOnly
    // and existingOnly set gives EDITOR101.
    return profile + Flag(policy.newOnly) + Flag(policy.confirm) + Flag(policy.existingOnly);
}

uint16_t RequestNtReplication(net::ConsoleContext& context, const std::string& profile,
                              const std::string& recipient, const ReplicationPolicy& policy) {
    const std::string object = NtReplicationObjectName(profile, policy);
    net::Segment data{};
    net::PutLE32(data.data(), static_cast<uint32_t>(QxClock_Now()));
    return context.store().ReadPropertyValue(context.state().CurrentConnection, object.c_str(),
                                             net::kTypeReplication1, recipient.c_str(),
                                             kNtReplicationSegment, data.data(), nullptr, nullptr);
}

void RefreshNtRecipient(net::ConsoleContext& context, const std::string& recipient) {
    context.nlm().NtShortRequestTo(recipient, net::kNlmRefreshProfiles);
}

uint16_t EndNtReplication(net::ConsoleContext& context) {
    net::Segment data{};
    return context.store().ReadPropertyValue(context.state().CurrentConnection, "",
                                             net::kTypeReplication2, "", kNtReplicationSegment,
                                             data.data(), nullptr, nullptr);
}

}  // namespace qx::profiles
