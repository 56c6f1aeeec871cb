// GetMSNet and GetMSUsers: the Microsoft network's workgroups, domains, servers and users,
// added to the console's list boxes.
#include <string>
#include <vector>

#include "msnet_lists.h"
#include "qxnt.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::IsListWindow;
using qx::service::TakeText;
using qx::service::Workstation;

namespace {

// The limit handed to TakeText for the domain name of GetMSNet and the server name of GetMSUsers.
constexpr size_t kNameLimit = 255;

enum Mode : uint16_t { kDomains = 0, kDomainServers = 1, kConnectedServers = 66 };

}  // namespace

extern "C" {

QXNT_EXPORT uint16_t GetMSNet(uint16_t mode, QxListWindow* list, const char* name,
                              uint16_t /*flags*/, char* /*work*/) {
    if (!IsListWindow(list)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NETPATH_NOT_FOUND, [&](Client& c) -> uint16_t {
        switch (mode) {
            case kDomains: return qx::nt::ListDomains(c, list);
            case kDomainServers:
                if (!name) return REG_INVALID_PARAMETER;
                return qx::nt::ListDomainServers(c, list, TakeText(name, kNameLimit));
            case kConnectedServers: return qx::nt::ListConnectedServers(c, list);
            default: return REG_INVALID_PARAMETER;
        }
    });
}

QXNT_EXPORT uint16_t GetMSUsers(const char* server, QxListWindow* list, uint16_t /*flags*/,
                                char* /*work*/) {
    if (!server || !IsListWindow(list)) return REG_INVALID_PARAMETER;
    return Workstation().With(REG_NETPATH_NOT_FOUND, [&](Client& c) -> uint16_t {
        std::vector<std::string> users;
        uint16_t code = c.MsUsers(TakeText(server, kNameLimit), &users);
        return code == REG_OK ? qx::nt::ListNames(list, users) : code;
    });
}

}  // extern "C"
